#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

// Draws one line of the event log: its time in a fixed column, then its message, which wraps;
// an error in red at regular weight, any other line in the primary text colour at semibold. Each
// row lies on a faint rounded fill, with a gap to the next.
class EventLogRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int timestampWidth = 74;
    static constexpr int columnSpacing = 10;
    static constexpr int rowSpacing = 6;
    static constexpr int insetX = 6;
    static constexpr int insetY = 2;

    struct MessageLook {
        QColor color;
        QFont::Weight weight;
    };
    static MessageLook messageLook(bool isError);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static QFont messageFont(bool isError);
    static int messageWidth(int rowWidth);
};
