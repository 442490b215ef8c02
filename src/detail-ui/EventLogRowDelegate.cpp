/*
 * Measures and paints the rows of the event log: a rounded background, the time stamp in a fixed
 * column and the wrapped message beside it. sizeHint and paint must agree on font, width and text
 * flags, so both take them from the same helpers and constant; a change made in only one would cut
 * text off or leave a gap.
 */
#include "detail-ui/EventLogRowDelegate.h"

#include "detail-ui/EventLogModel.h"
#include "ui/StageStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int logFontSize = 10;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

EventLogRowDelegate::MessageLook EventLogRowDelegate::messageLook(bool isError) {
    if (isError)
        return {StageStyle::red, QFont::Normal};
    return {StageStyle::primaryText, QFont::DemiBold};
}

// The weight affects where lines break, so measuring needs the error flag as much as painting
// does.
QFont EventLogRowDelegate::messageFont(bool isError) {
    return StageStyle::monospacedFont(logFontSize, messageLook(isError).weight);
}

int EventLogRowDelegate::messageWidth(int rowWidth) {
    // At least 1, so that a very narrow row gives no negative width.
    return std::max(1, rowWidth - 2 * insetX - timestampWidth - columnSpacing);
}

QSize EventLogRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const bool isError = index.data(EventLogModel::isErrorRole).toBool();
    // The height of 100000 is just a generous limit: the width forces the wrapping, and the
    // returned rectangle has the height used.
    const QRect message = QFontMetrics(messageFont(isError))
                              .boundingRect(QRect(0, 0, messageWidth(option.rect.width()), 100000),
                                            textFlags, index.data().toString());
    const int lineHeight = QFontMetrics(StageStyle::monospacedFont(logFontSize)).height();
    // Never less than one line, so the time stamp fits beside an empty message.
    return {option.rect.width(), std::max(message.height(), lineHeight) + 2 * insetY + rowSpacing};
}

void EventLogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Leaves the spacing counted in by sizeHint unpainted, as the gap below the row.
    const QRect row = option.rect.adjusted(0, 0, 0, -rowSpacing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(StageStyle::white04);
    painter->drawRoundedRect(row, 6, 6);

    const QRect inner = row.adjusted(insetX, insetY, -insetX, -insetY);
    painter->setFont(StageStyle::monospacedFont(logFontSize));
    painter->setPen(StageStyle::secondaryText);
    painter->drawText(QRect(inner.left(), inner.top(), timestampWidth, inner.height()), textFlags,
                      index.data(EventLogModel::timestampRole).toString());

    const bool isError = index.data(EventLogModel::isErrorRole).toBool();
    painter->setFont(messageFont(isError));
    painter->setPen(messageLook(isError).color);
    // messageWidth takes off the insets itself, so it gets the full row width, not that of inner.
    painter->drawText(QRect(inner.left() + timestampWidth + columnSpacing, inner.top(),
                            messageWidth(option.rect.width()), inner.height()),
                      textFlags, index.data().toString());
    painter->restore();
}
