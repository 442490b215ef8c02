/*
 * Shows a hint whose opacity is worked out from the time since insert(), not stored. The timer
 * only says when to repaint: it sleeps through the visible phase, ticks through the fade and then
 * stops itself. Each step emits changed(), and paint() asks for the opacity afresh, so a late tick
 * makes the fade coarser but not longer.
 */
#include "output-ui/ExitLiveModeHint.h"

#include "ui/StageStyle.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double spacing = 10;
constexpr double verticalPadding = 10;
constexpr double horizontalPadding = 18;
constexpr double bottomPadding = 48;

} // namespace

ExitLiveModeHint::ExitLiveModeHint(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &ExitLiveModeHint::animate);
}

void ExitLiveModeHint::insert() {
    isInserted_ = true;
    insertedAt_ = clock_.now();
    // Wake up when the fade begins, then every frame until it is over.
    frameTimer_.start(int(std::ceil(visibleDuration * 1000)));
    Q_EMIT changed();
}

void ExitLiveModeHint::remove() {
    isInserted_ = false;
    frameTimer_.stop();
    Q_EMIT changed();
}

void ExitLiveModeHint::animate() {
    frameTimer_.setInterval(16);
    // The signal below is still sent after the stop, so the last repaint sees opacity 0 and clears
    // the hint.
    if (clock_.now() - insertedAt_ >= visibleDuration + fadeDuration)
        frameTimer_.stop();
    Q_EMIT changed();
}

double ExitLiveModeHint::opacity() const {
    if (!isInserted_)
        return 0;
    const double shown = clock_.now() - insertedAt_;
    if (shown < visibleDuration)
        return 1;
    if (shown >= visibleDuration + fadeDuration)
        return 0;
    const QEasingCurve curve(QEasingCurve::InOutQuad);
    // The fade's progress runs from 0 to 1: 4.9 s after insertion it is 0.4 / 0.8 = 0.5, which the
    // symmetric curve maps to an opacity of 0.5.
    return 1 - curve.valueForProgress((shown - visibleDuration) / fadeDuration);
}

void ExitLiveModeHint::paint(QPainter& painter, const QSizeF& size) const {
    const double alpha = opacity();
    if (alpha <= 0)
        return;
    const QFont keyFont = StageStyle::systemFont(15, QFont::DemiBold);
    const QFont textFont = StageStyle::systemFont(14, QFont::Medium);
    const QString modifier = QStringLiteral("Ctrl");
    const QString key = QStringLiteral("L");
    const QString text = QStringLiteral("to exit live mode");
    const QFontMetricsF keyMetrics(keyFont), textMetrics(textFont);
    const double modifierWidth = keyMetrics.horizontalAdvance(modifier);
    const double keyWidth = keyMetrics.horizontalAdvance(key);
    const double textWidth = textMetrics.horizontalAdvance(text);
    const double rowHeight = std::max(keyMetrics.height(), textMetrics.height());
    // Three items have two gaps between them, plus padding at both ends.
    const double width = modifierWidth + keyWidth + textWidth + 2 * spacing + 2 * horizontalPadding;
    const double height = rowHeight + 2 * verticalPadding;
    const QRectF capsule((size.width() - width) / 2, size.height() - bottomPadding - height, width,
                         height);

    painter.save();
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    // A radius of half the height turns the short sides into semicircles.
    shape.addRoundedRect(capsule, height / 2, height / 2);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.drawPath(shape);

    // A cursor rather than a fixed box: drawItem() sets its width, draws, then moves it right by
    // that width and one gap, so the calls must come in reading order.
    QRectF item(capsule.left() + horizontalPadding, capsule.top() + verticalPadding, 0, rowHeight);
    const auto drawItem = [&](const QString& s, const QFont& font, const QColor& color,
                              double itemWidth) {
        item.setWidth(itemWidth);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(item, Qt::AlignVCenter | Qt::AlignLeft, s);
        item.translate(itemWidth + spacing, 0);
    };
    drawItem(modifier, keyFont, Qt::white, modifierWidth);
    drawItem(key, keyFont, Qt::white, keyWidth);
    drawItem(text, textFont, QColor::fromRgbF(1, 1, 1, 0.85f), textWidth);
    painter.restore();
}
