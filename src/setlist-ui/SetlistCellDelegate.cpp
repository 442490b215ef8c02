/*
 * Paints the setlist cells from the model's roles and runs their editing. Apart from the name
 * column, a cell gets its styled background first, then a badge or a symbol with text, unless a
 * note editor covers it. For a note, `createEditor` connects the editor to `tryCommit`, which
 * alone writes the value and closes the editor after a commit attempt; the view's usual route
 * through `setModelData` and the base event filter is blocked for it. The name field takes that
 * usual route. Before an editor is closed its connections to the delegate are cut, since closing
 * also takes its focus.
 */
#include "setlist-ui/SetlistCellDelegate.h"

#include "playback/PlaybackSettings.h"
#include "playback/Setlist.h"
#include "setlist-ui/BadgeHover.h"
#include "setlist-ui/NoteCellCommit.h"
#include "setlist-ui/NoteCellEditor.h"
#include "setlist-ui/NoteRules.h"
#include "setlist-ui/SetlistBadge.h"
#include "setlist-ui/SetlistTableModel.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int badgeHorizontalInset = 6;
constexpr int badgeVerticalInset = 3;
constexpr int symbolSize = 16;
constexpr int rowHeight = 30;
constexpr int cellGap = 5;

// These columns act as buttons: `editorEvent` reports a left release on them and swallows their
// double-clicks.
bool isPressable(int column) {
    return column == SetlistTableModel::stateColumn || column == SetlistTableModel::modeColumn ||
           column == SetlistTableModel::sourceColumn || column == SetlistTableModel::actionColumn;
}

// The symbol's icon, recoloured when a colour is given.
QPixmap symbolPixmap(const QString& symbol, const QVariant& colour, int size) {
    // An invalid `colour`, as from a model without a colour for the cell, keeps the icon's own
    // colours.
    const QPixmap pixmap = SymbolIcon::icon(symbol).pixmap(size, size);
    return colour.isValid() ? SymbolIcon::tinted(pixmap, colour.value<QColor>()) : pixmap;
}

} // namespace

SetlistCellDelegate::SetlistCellDelegate(const Setlist& setlist, const PlaybackSettings& settings,
                                         const BadgeHover& badgeHover, QObject* parent)
    : QStyledItemDelegate(parent), setlist_(setlist), settings_(settings), badgeHover_(badgeHover) {
}

QSize SetlistCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Raises the height to at least 30 and leaves the width alone, as 0 never exceeds the base
    // width.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo({0, rowHeight});
}

void SetlistCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() == SetlistTableModel::nameColumn)
        return QStyledItemDelegate::paint(painter, option, index);
    // Comes before the editor check, so the selection and row colour are still drawn behind an
    // open editor.
    paintBackground(painter, option, index);
    // An open note editor shows the text and its own warning over the cell.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // `indexWidget` also returns an editor the view has opened for the index. Without this return
    // the old text would be painted beneath it.
    if (view && qobject_cast<NoteCellEditor*>(view->indexWidget(index)))
        return;
    if (index.column() == SetlistTableModel::stateColumn ||
        index.column() == SetlistTableModel::modeColumn)
        return paintBadge(painter, option, index);
    paintSymbolCell(painter, option, index);
}

// The cell as the style draws it (selection, alternating rows), without its text.
void SetlistCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Must follow `initStyleOption`, which fills in the text and icon from the model; cleared
    // earlier, they would come back and be drawn under the badge or symbol.
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

void SetlistCellDelegate::paintBadge(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const SetlistBadge::Look look = SetlistBadge::lookAt(badgeHover_.progress(index));
    const QColor colour = index.data(SetlistTableModel::colourRole).value<QColor>();
    const QString word = index.data().toString();
    QFont font = StageStyle::systemFont(10, QFont::DemiBold);
    const QFontMetrics metrics(font);
    // The capsule fits its word: text 20 wide and 12 high gives a badge of 32 by 18, centred in
    // the cell whatever the column's width.
    QRectF badge(0, 0, metrics.horizontalAdvance(word) + 2 * badgeHorizontalInset,
                 metrics.height() + 2 * badgeVerticalInset);
    badge.moveCenter(QRectF(option.rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Scaling works from the painter's origin, so the origin is moved to the badge's centre and
    // back again; otherwise a hovered badge would drift away from its cell as it grows.
    painter->translate(badge.center());
    painter->scale(look.scale, look.scale);
    painter->translate(-badge.center());
    QColor fill = colour;
    // Multiplied by the colour's own alpha, so a translucent colour gets a fainter fill: an alpha
    // of 0.35 at rest gives 0.35 × 0.18 = 0.063.
    fill.setAlphaF(float(colour.alphaF() * look.fillOpacity));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter->setFont(font);
    // A disabled action darkens the word only; the capsule keeps its fill.
    painter->setPen(
        index.data(SetlistTableModel::isActionEnabledRole).toBool() ? colour : colour.darker(150));
    painter->drawText(badge, Qt::AlignCenter, word);
    painter->restore();
}

// A symbol at the start (the source, a note's warning) or alone (the row button), then the text.
void SetlistCellDelegate::paintSymbolCell(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QString symbol = index.data(SetlistTableModel::symbolRole).toString();
    QVariant colour = index.data(SetlistTableModel::colourRole);
    // A warning takes the place of the cell's own symbol and colour, whichever symbol column it is
    // in.
    if (!index.data(SetlistTableModel::warningRole).toString().isEmpty()) {
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        colour = StageStyle::orange;
    }
    const bool isAction = index.column() == SetlistTableModel::actionColumn;
    // The row button's symbol is 20 pixels, the one beside text 12.
    const int iconSize = isAction ? symbolSize + 4 : symbolSize - 4;
    QRect text = option.rect.adjusted(cellGap, 0, -cellGap, 0);
    painter->save();
    if (!symbol.isEmpty()) {
        // For a text cell starting at x = 100, the text area begins at 105, the icon covers 105 to
        // 116 and the text then starts at 121. The row button's icon stays centred in its cell.
        QRect icon(0, 0, iconSize, iconSize);
        icon.moveCenter(option.rect.center());
        if (!isAction)
            icon.moveLeft(text.left());
        painter->drawPixmap(icon, symbolPixmap(symbol, colour, iconSize));
        text.setLeft(icon.right() + cellGap);
    }
    if (!isAction) {
        // Set after the symbol is drawn, so dimming fades the text and leaves the symbol or
        // warning at full strength.
        painter->setOpacity(index.data(SetlistTableModel::isDimmedRole).toBool() ? 0.5 : 1.0);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(StageStyle::captionFont());
        // Eliding a source in the middle keeps both its start and its end readable; other texts
        // lose their end.
        const Qt::TextElideMode elide =
            index.column() == SetlistTableModel::sourceColumn ? Qt::ElideMiddle : Qt::ElideRight;
        const QString shown =
            painter->fontMetrics().elidedText(index.data().toString(), elide, text.width());
        const auto alignment = index.data(Qt::TextAlignmentRole);
        painter->drawText(text,
                          alignment.isValid() ? alignment.value<Qt::Alignment>()
                                              : Qt::AlignLeft | Qt::AlignVCenter,
                          shown);
    }
    painter->restore();
}

bool SetlistCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (isPressable(index.column())) {
        // Acting on the release and returning true keeps the base class from handling it. Other
        // mouse buttons fall through to the base class.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Q_EMIT cellPressed(index);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick)
            return true; // a double-click on a button is two presses, not the row's action
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* SetlistCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // A plain `QLineEdit` is enough here: the base class loads and stores its text through the
    // widget's user property.
    if (index.column() == SetlistTableModel::nameColumn) {
        auto* field = new QLineEdit(parent);
        field->setPlaceholderText(tr("Name"));
        field->setFont(StageStyle::captionFont());
        return field;
    }
    if (index.column() != SetlistTableModel::noteColumn &&
        index.column() != SetlistTableModel::stopColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new NoteCellEditor(index.column() == SetlistTableModel::noteColumn
                                          ? NoteCellEditor::Kind::note
                                          : NoteCellEditor::Kind::stopNote,
                                      parent);
    // Rows can move or go while the editor is open. A persistent index follows its row and turns
    // invalid when that row is removed, which `tryCommit` checks.
    const QPersistentModelIndex edited(index);
    // `createEditor` is const in the base class, but a commit emits `closeEditor`, which needs a
    // non-const delegate.
    auto* self = const_cast<SetlistCellDelegate*>(this);
    connect(editor, &NoteCellEditor::submitted, self,
            [self, editor, edited] { self->tryCommit(editor, edited, true); });
    connect(editor, &NoteCellEditor::focusLeft, self,
            [self, editor, edited] { self->tryCommit(editor, edited, false); });
    // The note's warning is worked out again on each change of the text. The stop note's is read
    // once, here, from the stored value, so typing doesn't change it.
    if (editor->kind() == NoteCellEditor::Kind::note)
        connect(editor->field(), &QLineEdit::textChanged, editor,
                [this, editor, edited] { warnOfTypedNote(editor, edited); });
    else
        editor->setWarning(index.data(SetlistTableModel::warningRole).toString());
    return editor;
}

// Judges the text and then either leaves the editor open with an error or closes it, writing first
// if there is a new value. Both Return and focus loss come here, and `hasFocus` tells them apart
// for the note rules; the stop note's rules don't take it.
void SetlistCellDelegate::tryCommit(NoteCellEditor* editor, const QPersistentModelIndex& index,
                                    bool hasFocus) {
    if (!index.isValid())
        return;
    // The song is looked up by its id at the time of the commit, not when the editor was opened.
    const QUuid songID = index.data(SetlistTableModel::songIDRole).toUuid();
    const NoteCellCommit commit =
        editor->kind() == NoteCellEditor::Kind::note
            ? NoteCellCommit::forNote(editor->text(), songID, setlist_.songs(), hasFocus)
            : NoteCellCommit::forStopNote(editor->text(), songID, setlist_.songs());
    switch (commit.outcome) {
    // The editor keeps its connections, so the text can be corrected and submitted again.
    case NoteCellCommit::Outcome::refuse:
        editor->setError(commit.error);
        return;
    // An absent value is written as an invalid `QVariant`, a present one as itself. The const cast
    // is needed because an index hands out its model as const.
    case NoteCellCommit::Outcome::write:
        const_cast<QAbstractItemModel*>(index.model())
            ->setData(index, commit.value ? QVariant(*commit.value) : QVariant());
        break;
    // Neither outcome writes; the editor just closes and the cell shows the model's value again.
    case NoteCellCommit::Outcome::keep:
    case NoteCellCommit::Outcome::revert:
        break;
    }
    disconnect(editor, nullptr, this, nullptr); // closing takes the focus away once more
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SetlistCellDelegate::warnOfTypedNote(NoteCellEditor* editor,
                                          const QPersistentModelIndex& index) const {
    // Null once the song has left the setlist; the warning then stays as it was.
    const Song* song = setlist_.song(index.data(SetlistTableModel::songIDRole).toUuid());
    if (!song)
        return;
    // The typed text is compared with the song's stored note and the global stop note. No finding
    // is passed on as an empty string.
    editor->setWarning(
        NoteRules::typedTriggerNoteWarning(editor->text(), song->note, settings_.globalStopNote())
            .value_or(QString()));
}

void SetlistCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Takes the edit value, which may differ from the text the cell displays.
    if (auto* noteEditor = qobject_cast<NoteCellEditor*>(editor))
        return noteEditor->setText(index.data(Qt::EditRole).toString());
    QStyledItemDelegate::setEditorData(editor, index);
}

// A note editor writes itself (tryCommit); the name field's text goes to the model as typed.
void SetlistCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    // The view may ask for a commit on its own account; for a note editor that request is ignored,
    // so no text bypasses the checks in `tryCommit`.
    if (!qobject_cast<NoteCellEditor*>(editor))
        QStyledItemDelegate::setModelData(editor, model, index);
}

void SetlistCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    // The editor may be taller than its row: a 30-pixel row and a size hint of 48 give 48, while
    // the width stays the cell's.
    if (qobject_cast<NoteCellEditor*>(editor)) {
        // Its refusal hangs under the row, over the next one.
        editor->setGeometry(
            QRect(option.rect.topLeft(),
                  QSize(option.rect.width(),
                        std::max(option.rect.height(), editor->sizeHint().height()))));
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

// The note editor handles its own Return and focus loss; the item view's defaults would commit
// and close it on either.
bool SetlistCellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (auto* editor = qobject_cast<NoteCellEditor*>(object)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
            if (key == Qt::Key_Escape) {
                // Has to come before the close: the focus loss that follows would otherwise reach
                // `tryCommit` and write the text Escape was meant to drop.
                disconnect(editor, nullptr, this, nullptr);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
        }
        // False lets the editor itself still receive the event, while returning here skips the
        // base filter.
        if (event->type() == QEvent::FocusOut)
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
