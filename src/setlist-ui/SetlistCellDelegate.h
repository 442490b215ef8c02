#pragma once

#include <QStyledItemDelegate>

class BadgeHover;
class NoteCellEditor;
class PlaybackSettings;
class Setlist;

// Draws and edits the cells of the setlist table. Note and Stop are edited in a NoteCellEditor
// that writes only what NoteCellCommit accepts, with the warning of the note being typed (Note)
// or of the stored stop note (Stop); Name in a plain field. The badges (State, Mode) are capsules
// in their colour, fuller and larger as far as the pointer's hover has eased them; the row button
// and the source show their symbol. Pressing a State, Mode, Source or row-button cell is reported
// as `cellPressed`; the table decides what it does.
class SetlistCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SetlistCellDelegate(const Setlist& setlist, const PlaybackSettings& settings,
                        const BadgeHover& badgeHover, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

Q_SIGNALS:
    void cellPressed(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Return (the field keeps the focus) or leaving the field.
    void tryCommit(NoteCellEditor* editor, const QPersistentModelIndex& index, bool hasFocus);
    // The Note editor's warning, for the text in it.
    void warnOfTypedNote(NoteCellEditor* editor, const QPersistentModelIndex& index) const;
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    void paintBadge(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    void paintSymbolCell(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;

    const Setlist& setlist_;
    const PlaybackSettings& settings_;
    const BadgeHover& badgeHover_;
};
