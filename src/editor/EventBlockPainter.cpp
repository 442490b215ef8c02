/*
 * Paints a choreography event as a rounded block in its category's colour, with its title and a
 * small preview of its first curve. Shortened titles are kept as prepared static text in titles_,
 * keyed by title and pixel width, so repeated paints at one zoom skip the text layout.
 */
#include "editor/EventBlockPainter.h"

#include "editor/ColorOpacity.h"
#include "render/EffectCategory.h"
#include "triggers/ChoreographyEvent.h"
#include "ui/StageStyle.h"

#include <QPainter>

namespace {

constexpr double titleInsetX = 5;
constexpr double titleInsetY = 3;
constexpr double titleHeight = 12;
constexpr double previewInset = 4;
constexpr double minimumTextWidth = 16;
constexpr qsizetype maximumKeptTitles = 4096;

// The first curve through its keyframes, value 1 at the top of the rectangle.
void paintCurvePreview(QPainter& painter, const ParameterCurve& curve, const QRectF& rect,
                       const QColor& color) {
    // In a rectangle 200 wide and 40 high, a keyframe at position 0.25 with value 0.8 lands 50
    // from the left and 8 from the top. Straight lines join the points.
    QPolygonF line;
    for (const Keyframe& keyframe : curve.keyframes)
        line.append({rect.left() + keyframe.position * rect.width(),
                     rect.top() + (1 - double(keyframe.value)) * rect.height()});
    painter.setPen(QPen(withOpacity(color, 0.6), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
}

} // namespace

QString EventBlockPainter::title(const ChoreographyEvent& event) {
    const QString name = EffectCategory::displayName(event.effectID);
    return event.label ? name + QStringLiteral(": ") + *event.label : name;
}

// Leaves its own pen, brush, font and render hint on the painter, so the caller must set what it
// needs afterwards.
void EventBlockPainter::paint(QPainter& painter, const ChoreographyEvent& event, const QRectF& rect,
                              bool isSelected) {
    const QColor color = EffectCategory::category(event.effectID).displayColor();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withOpacity(color, isSelected ? 0.45 : 0.25));
    painter.setPen(isSelected ? QPen(StageStyle::accent, 2) : QPen(withOpacity(color, 0.5), 1));
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    // A block too narrow for a letter shows its colour only.
    if (rect.width() < minimumTextWidth)
        return;
    painter.setFont(StageStyle::monospacedFont(9, QFont::Medium));
    painter.setPen(withOpacity(Qt::white, 0.8));
    const QRectF titleRect(rect.left() + titleInsetX, rect.top() + titleInsetY,
                           rect.width() - titleInsetX, titleHeight);
    // Cutting the width to whole pixels lets 60.2 and 60.9 share one entry. The reference points
    // into titles_, so it must be used before the next fittedTitle call.
    const QStaticText& text = fittedTitle(painter, title(event), int(titleRect.width()));
    painter.drawStaticText(
        QPointF(titleRect.left(), titleRect.top() + (titleHeight - text.size().height()) / 2),
        text);
    // A line needs two points; with fewer keyframes the block keeps just its title.
    if (!event.parameterCurves.isEmpty() && event.parameterCurves.first().keyframes.size() >= 2) {
        // A block 40 high has its title end at 15, so the preview starts at 19 and is 40 - 15 - 8
        // = 17 high.
        const QRectF previewRect(rect.left() + previewInset, titleRect.bottom() + previewInset,
                                 rect.width() - 2 * previewInset,
                                 rect.bottom() - titleRect.bottom() - 2 * previewInset);
        paintCurvePreview(painter, event.parameterCurves.first(), previewRect, color);
    }
}

// The font is not part of the key: the painter must carry the same one on every call, as paint
// sees to.
const QStaticText& EventBlockPainter::fittedTitle(QPainter& painter, const QString& title,
                                                  int width) {
    const std::pair<QString, int> key{title, width};
    if (const auto found = titles_.constFind(key); found != titles_.cend())
        return *found;
    // Titles of every width a zoom gave are kept; a new set of widths starts afresh.
    if (titles_.size() > maximumKeptTitles)
        titles_.clear();
    QStaticText text(painter.fontMetrics().elidedText(title, Qt::ElideRight, width));
    text.setTextFormat(Qt::PlainText);
    // Lays the text out now for this transform and font; drawing under others would make Qt lay it
    // out again.
    text.prepare(painter.transform(), painter.font());
    return *titles_.insert(key, text);
}
