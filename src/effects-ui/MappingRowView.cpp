/*
 * Shows one mapping from a note to a label and turns edits into requests. The typed text is
 * checked against note_, the note last given to showMapping, and a valid change goes out as a
 * signal without touching note_; the host answers by calling showMapping. The active flag drives
 * the card's look, the dot and the text colours.
 */
#include "effects-ui/MappingRowView.h"

#include "effects-ui/MidiNoteFieldText.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int noteFieldWidth = 44;
constexpr int dotSide = 6;
} // namespace

MappingRowView::MappingRowView(int note, const QColor& tint, QWidget* parent)
    : HoverCard(parent), note_(note), tint_(tint),
      noteLabel_(StageStyle::label(tr("Note"), StageStyle::monospacedFont(10, QFont::Medium),
                                   Qt::white, this)),
      noteField_(new QLineEdit(QString::number(note), this)),
      label_(StageStyle::label({}, StageStyle::systemFont(12, QFont::Medium), Qt::white, this)),
      dot_(new QWidget(this)), remove_(new QToolButton(this)) {
    noteField_->setFixedWidth(noteFieldWidth);
    noteField_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(0);
    // Ignored makes the layout disregard the text's own width, so a long label cannot widen the
    // row; it takes the space left over, and the tooltip holds the full text.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    dot_->setFixedSize(dotSide, dotSide);
    // The radius is half of dotSide, which makes the square a circle; change them together.
    dot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(tint.name()));
    remove_->setAutoRaise(true);
    remove_->setToolTip(tr("Remove mapping"));
    SymbolIcon::apply(*remove_, QStringLiteral("xmark"));
    // The button takes ownership of the effect, and hoverChanged later fetches it from there.
    remove_->setGraphicsEffect(new QGraphicsOpacityEffect(remove_));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(noteLabel_);
    // Comes to 4 - 8 = -4, taking back half of the usual gap between caption and field. It reads
    // the spacing, so setSpacing must come first.
    layout->addSpacing(4 - layout->spacing());
    layout->addWidget(noteField_);
    layout->addWidget(
        StageStyle::label(QStringLiteral("→"), font(), StageStyle::secondaryText, this));
    layout->addWidget(label_, 1);
    layout->addWidget(dot_);
    layout->addWidget(remove_);

    // Fires on Return or when the field loses focus, not at each key, so the 6 typed on the way to
    // 60 is not judged.
    connect(noteField_, &QLineEdit::editingFinished, this, &MappingRowView::commit);
    connect(remove_, &QToolButton::clicked, this, &MappingRowView::deleteRequested);
    showMapping(note, {}, false);
    // The base class calls this only when the pointer comes or goes, so the dimmed start of the
    // remove button has to be set by hand.
    hoverChanged();
}

void MappingRowView::showMapping(int note, const QString& label, bool isActive) {
    note_ = note;
    // Only a change of the active state animates. The comparison is made before the lambda stores
    // the new value.
    changeLook(isActive != isActive_, [this, isActive] { isActive_ = isActive; });
    label_->setText(label);
    label_->setToolTip(label);
    dot_->setVisible(isActive);
    // The text colours switch at once, while the card behind them eases.
    const QString groupColor = (isActive ? tint_ : QColor(Qt::white)).name();
    noteLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(groupColor));
    noteField_->setStyleSheet(QStringLiteral("color: %1;").arg(groupColor));
}

// A refused text goes back to the current note; an unchanged note is not handed on.
void MappingRowView::commit() {
    const MidiNoteFieldText::Commit result = MidiNoteFieldText::commit(noteField_->text(), note_);
    if (result.revertedText)
        noteField_->setText(*result.revertedText);
    if (result.changedNote)
        Q_EMIT noteChangeRequested(*result.changedNote);
}

CardLook MappingRowView::look() const {
    return CardLook::mappingRow(isActive_, isHovered(), tint_);
}

// The remove button stands out only under the pointer.
void MappingRowView::hoverChanged() {
    // The cast is unchecked and counts on the opacity effect set in the constructor; another kind
    // of effect on the button would break it.
    static_cast<QGraphicsOpacityEffect*>(remove_->graphicsEffect())
        ->setOpacity(isHovered() ? 1.0 : 0.3);
}
