/*
 * Joins a text field and two small stepper buttons into one note control. Typing and stepping both
 * end in the noteChosen signal, while the stored note changes only through setNote. An owner that
 * ignores the signal therefore leaves the stored note as it was.
 */
#include "song-editor/MidiNoteField.h"

#include "song-editor/MidiNoteRange.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int noteFieldWidth = 60;
constexpr QSize stepperButtonSize{16, 11};

QToolButton* stepperButton(const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(stepperButtonSize);
    // Leaves a 12×9 icon inside the 16×11 button.
    button->setIconSize(stepperButtonSize - QSize(4, 2));
    SymbolIcon::apply(*button, symbol);
    return button;
}

} // namespace

MidiNoteField::MidiNoteField(QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)),
      stepUp_(stepperButton(QStringLiteral("chevron.up"), this)),
      stepDown_(stepperButton(QStringLiteral("chevron.down"), this)) {
    field_->setPlaceholderText(QStringLiteral("60"));
    StageTextFieldStyle::apply(field_, noteFieldWidth, Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(field_);
    auto* stepper = new QVBoxLayout;
    stepper->setSpacing(0);
    stepper->addWidget(stepUp_);
    stepper->addWidget(stepDown_);
    row->addLayout(stepper);
    connect(field_, &QLineEdit::editingFinished, this, &MidiNoteField::commitTypedText);
    connect(stepUp_, &QToolButton::clicked, this, [this] { step(1); });
    connect(stepDown_, &QToolButton::clicked, this, [this] { step(-1); });
    // Shows the starting note 0, so the placeholder appears only once the field is emptied.
    setNote(note_);
}

// Emits nothing, so the owner can call it in answer to noteChosen without starting a loop.
void MidiNoteField::setNote(int note) {
    note_ = note;
    field_->setText(QString::number(note));
}

void MidiNoteField::commitTypedText() {
    // Text that gives no note puts the stored one back, and no signal is sent.
    const std::optional<int> typed = MidiNoteRange::fromText(field_->text());
    if (!typed) {
        setNote(note_);
        return;
    }
    // A clamped entry shows the note kept even when the owner stores no change.
    field_->setText(QString::number(*typed));
    Q_EMIT noteChosen(*typed);
}

void MidiNoteField::step(int delta) {
    // Counts from the stored note, not from text still being typed. At 127 a step up gives 128, is
    // clamped to 127 and is still reported.
    Q_EMIT noteChosen(std::clamp(note_ + delta, MidiNoteRange::lowest, MidiNoteRange::highest));
}
