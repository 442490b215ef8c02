/*
 * Measures and paints the caption card from its inputs alone. The size helpers and the painting
 * share the same fonts and spacing constants, so the height a caller asks for first is the height
 * that paint then fills. Painting works from the bottom right: the tag takes its width, the time
 * line gets what is left, and the title goes above the time.
 */
#include "detail-ui/PlaybackOverlay.h"

#include "playback/VideoPlayerModel.h"
#include "status-ui/OutputMode.h"
#include "ui/StageStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double cardInsetX = 12, cardInsetY = 10, rowSpacing = 10, lineSpacing = 2;
constexpr double tagInsetX = 10, tagInsetY = 6, tagSpacing = 6, tagDot = 8;
constexpr double cardRadius = 12;

QFont titleFont() {
    return StageStyle::captionFont();
}

QFont timeFont() {
    return StageStyle::monospacedFont(StageStyle::captionFont().pixelSize());
}

QFont tagFont() {
    QFont font = StageStyle::captionFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

// For a word 40 wide in a font 14 high the tag is 10 + 8 + 6 + 40 + 10 = 74 wide and 6 + 14 + 6 =
// 26 high.
QSizeF tagSize(const QString& word) {
    const QFontMetricsF metrics(tagFont());
    return {2 * tagInsetX + tagDot + tagSpacing + metrics.horizontalAdvance(word),
            2 * tagInsetY + std::max(tagDot, metrics.height())};
}

// An empty title takes no line and no spacing, just as paint skips it.
double textHeight(const PlaybackOverlay::Inputs& inputs) {
    const double time = QFontMetricsF(timeFont()).height();
    return inputs.title.isEmpty() ? time : QFontMetricsF(titleFont()).height() + lineSpacing + time;
}

void paintTag(QPainter& painter, const QRectF& rect, const PlaybackOverlay::Tag& tag) {
    // A radius of half the height makes both ends semicircles.
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, StageStyle::white06b);
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.drawPath(capsule);
    const QRectF dot(rect.left() + tagInsetX, rect.center().y() - tagDot / 2, tagDot, tagDot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tag.color);
    painter.drawEllipse(dot);
    painter.setFont(tagFont());
    painter.setPen(tag.color);
    // The rectangle is as wide as the whole tag and so runs past the capsule, but left alignment
    // keeps the word in its place after the dot.
    painter.drawText(QRectF(dot.right() + tagSpacing, rect.top(), rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, tag.word);
}

} // namespace

namespace PlaybackOverlay {

Tag tag(bool isLive, bool isSyphonOnly) {
    const OutputMode mode = OutputModes::from(isLive, isSyphonOnly);
    switch (mode) {
    case OutputMode::off:
        return {QStringLiteral("PREVIEW"), OutputModes::color(mode)};
    case OutputMode::live:
        return {QStringLiteral("LIVE"), OutputModes::color(mode)};
    case OutputMode::syphonOnly:
        return {QStringLiteral("SHARED"), OutputModes::color(mode)};
    }
    return {};
}

QString timeText(double currentTime, std::optional<double> duration) {
    const QString elapsed = VideoPlayerModel::formatTime(currentTime);
    if (!duration)
        return elapsed;
    return elapsed + QStringLiteral(" / ") + VideoPlayerModel::formatTime(*duration);
}

double height(const Inputs& inputs) {
    const double tag =
        tagSize(PlaybackOverlay::tag(inputs.isLive, inputs.isSyphonOnly).word).height();
    return 2 * cardInsetY + std::max(textHeight(inputs), tag);
}

// Must measure with the font that paint uses for the title, or the shortened text would not match
// its line.
QString shownTitle(const QString& title, double width) {
    return QFontMetricsF(titleFont()).elidedText(title, Qt::ElideMiddle, width);
}

void paint(QPainter& painter, const QRectF& card, const Inputs& inputs) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps all of it inside
    // the card.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.7f));
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.drawPath(shape);
    // Set after the outline is drawn, so that the clip does not cut it; the final restore removes
    // the clip for the caller.
    painter.setClipPath(shape);

    // Items sit on the row's bottom edge.
    const QRectF row = card.adjusted(cardInsetX, cardInsetY, -cardInsetX, -cardInsetY);
    const Tag shownTag = tag(inputs.isLive, inputs.isSyphonOnly);
    const QSizeF tagBox = tagSize(shownTag.word);
    paintTag(painter,
             QRectF(QPointF(row.right() - tagBox.width(), row.bottom() - tagBox.height()), tagBox),
             shownTag);

    // A narrow card can leave no room: 90 wide gives a row of 66, and 66 - 74 - 10 is negative, so
    // the width stops at 0.
    const double textWidth = std::max(0.0, row.width() - tagBox.width() - rowSpacing);
    const QFontMetricsF timeMetrics(timeFont());
    const QRectF timeLine(row.left(), row.bottom() - timeMetrics.height(), textWidth,
                          timeMetrics.height());
    painter.setFont(timeFont());
    painter.setPen(StageStyle::secondaryText);
    painter.drawText(timeLine, Qt::AlignLeft | Qt::AlignVCenter, inputs.timeText);
    if (!inputs.title.isEmpty()) {
        const double titleHeight = QFontMetricsF(titleFont()).height();
        painter.setFont(titleFont());
        painter.setPen(Qt::white);
        painter.drawText(
            QRectF(row.left(), timeLine.top() - lineSpacing - titleHeight, textWidth, titleHeight),
            Qt::AlignLeft | Qt::AlignVCenter, shownTitle(inputs.title, textWidth));
    }
    painter.restore();
}

} // namespace PlaybackOverlay
