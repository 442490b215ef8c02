/*
 * Paints an event block from back to front: background, title, curve preview. The background comes
 * from a pixmap cache unless the block is too wide to keep, and the title from a cache of laid-out
 * text. Both caches fill on a miss and are emptied whole once they outgrow their limit, so their
 * entries need no tracking of age.
 */
#include "song-editor/timeline/EventBlockPainter.h"

#include "render/EffectCategory.h"
#include "song-editor/ColorOpacity.h"
#include "song-editor/timeline/CurvePreviewShape.h"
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
constexpr qsizetype maximumKeptBackgrounds = 512;
constexpr int widestKeptBackground = 512;
// The selected outline is 2 points wide and centred on the rectangle's edge, so 1 point of it
// falls outside the block.
constexpr int backgroundMargin = 1;

// Serves both the kept pixmaps and the direct path for wide blocks, so the two look alike.
void paintBackground(QPainter& painter, const QRectF& rect, const QColor& color, bool isSelected) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withOpacity(color, isSelected ? 0.45 : 0.25));
    painter.setPen(isSelected ? QPen(StageStyle::accent, 2) : QPen(withOpacity(color, 0.5), 1));
    painter.drawRoundedRect(rect, EventBlockPainter::cornerRadius, EventBlockPainter::cornerRadius);
}

// The first curve through its keyframes, value 1 at the top of the rectangle: a thin line on a
// collapsed track; on an expanded one a stronger line over the area under it, with a dot on each
// keyframe.
void paintCurvePreview(QPainter& painter, const ParameterCurve& curve, const QRectF& rect,
                       const QColor& color, bool isExpanded) {
    const CurvePreviewShape shape(curve, rect);
    if (!isExpanded) {
        painter.setPen(QPen(withOpacity(color, 0.6), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(shape.line());
        return;
    }
    // Area first, then line, then dots, so each covers the one before. The area has no pen, as an
    // outline would also run down its sides and along its bottom.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.12));
    painter.drawPolygon(shape.area());
    painter.setPen(QPen(withOpacity(color, 0.8), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(shape.line());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF& dot : shape.dots())
        painter.drawEllipse(dot);
}

} // namespace

QString EventBlockPainter::title(const ChoreographyEvent& event) {
    const QString name = EffectCategory::displayName(event.effectID);
    return event.label ? name + QStringLiteral(": ") + *event.label : name;
}

void EventBlockPainter::paint(QPainter& painter, const ChoreographyEvent& event, const QRectF& rect,
                              bool isSelected, bool isExpanded) {
    const QColor color = EffectCategory::category(event.effectID).displayColor();
    // Whole points let blocks of nearly the same size share a pixmap: widths of 99.6 and 100.3
    // both use the one for 100.
    const QSize size(qRound(rect.width()), qRound(rect.height()));
    if (size.width() <= widestKeptBackground) {
        // The pixmap is larger than the block by the margin on each side, so it starts that much
        // further up and left: a block at x 20.4 is copied to 19.
        const QPointF corner(qRound(rect.left()) - backgroundMargin,
                             qRound(rect.top()) - backgroundMargin);
        painter.drawPixmap(corner,
                           background({color.rgba(), isSelected, size.width(), size.height()},
                                      painter.device()->devicePixelRatioF()));
    } else {
        paintBackground(painter, rect, color, isSelected);
    }
    // After a pixmap copy this painter has not had the hint set by paintBackground, and the
    // curve's line and dots need it.
    painter.setRenderHint(QPainter::Antialiasing);
    // A block too narrow for a letter shows its colour only.
    if (rect.width() < minimumTextWidth)
        return;
    // Must precede fittedTitle, which measures and lays out with the painter's current font.
    painter.setFont(StageStyle::monospacedFont(9, QFont::Medium));
    painter.setPen(withOpacity(Qt::white, 0.8));
    const QRectF titleRect(rect.left() + titleInsetX, rect.top() + titleInsetY,
                           rect.width() - titleInsetX, titleHeight);
    // The width is cut to whole points, so the text stays inside its rectangle and close widths
    // share an entry. The reference points into the hash and holds only until the next insert or
    // clear, so it is used at once.
    const QStaticText& text = fittedTitle(painter, title(event), int(titleRect.width()));
    painter.drawStaticText(
        QPointF(titleRect.left(), titleRect.top() + (titleHeight - text.size().height()) / 2),
        text);
    // One keyframe gives no line. The emptiness test comes first because first() needs an element.
    if (!event.parameterCurves.isEmpty() && event.parameterCurves.first().keyframes.size() >= 2)
        paintCurvePreview(painter, event.parameterCurves.first(), curvePreviewRect(rect), color,
                          isExpanded);
}

// A collapsed block of height 42 at y 1 has its title's bottom at 16; the curve then starts at 20
// and is 43 - 16 - 8 = 19 high, ending at 39.
QRectF EventBlockPainter::curvePreviewRect(const QRectF& block) {
    const double titleBottom = block.top() + titleInsetY + titleHeight;
    return {block.left() + previewInset, titleBottom + previewInset,
            block.width() - 2 * previewInset, block.bottom() - titleBottom - 2 * previewInset};
}

const QStaticText& EventBlockPainter::fittedTitle(QPainter& painter, const QString& title,
                                                  int width) {
    // The font is not part of the key; that works because paint sets the same one before each
    // call. A change to a variable font would have to add it here.
    const std::pair<QString, int> key{title, width};
    if (const auto found = titles_.constFind(key); found != titles_.cend())
        return *found;
    // Titles of every width a zoom gave are kept; a new set of widths starts afresh.
    if (titles_.size() > maximumKeptTitles)
        titles_.clear();
    QStaticText text(painter.fontMetrics().elidedText(title, Qt::ElideRight, width));
    // By default QStaticText guesses the format, and a label that looks like markup would be laid
    // out as rich text.
    text.setTextFormat(Qt::PlainText);
    // Does the layout now, for this transform and font, so that later draws of the entry can reuse
    // it.
    text.prepare(painter.transform(), painter.font());
    return *titles_.insert(key, text);
}

const QPixmap& EventBlockPainter::background(const BackgroundKey& key, qreal pixelRatio) {
    // The pixel ratio is checked on the kept pixmap rather than held in the key: on a screen of
    // another ratio the background is drawn again, and the insert below replaces the old entry.
    if (const auto found = backgrounds_.constFind(key);
        found != backgrounds_.cend() && found->devicePixelRatio() == pixelRatio)
        return *found;
    // Tested before the insert, so the hash can reach 513 entries before it is emptied.
    if (backgrounds_.size() > maximumKeptBackgrounds)
        backgrounds_.clear();
    // A block of 100 by 42 becomes 102 by 44 points with its margins, which at a ratio of 2 is a
    // pixmap of 204 by 88 pixels.
    const QSize logical(key.width + 2 * backgroundMargin, key.height + 2 * backgroundMargin);
    QPixmap pixmap(logical * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's content is undefined; the margin and the area outside the rounded corners
    // must be see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintBackground(painter, QRectF(backgroundMargin, backgroundMargin, key.width, key.height),
                    QColor::fromRgba(key.color), key.isSelected);
    // Painting ends before the pixmap goes into the hash, since copying one with an active painter
    // makes a deep copy.
    painter.end();
    return *backgrounds_.insert(key, pixmap);
}
