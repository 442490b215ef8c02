#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <utility>

class QPainter;
struct ChoreographyEvent;

// Draws event blocks: a rounded rectangle in the event's category colour (stronger and outlined
// in the accent colour while selected), its title, and a small picture of its first curve when
// that curve has at least two keyframes (see CurvePreviewShape): a line on a collapsed track, the
// line over its area with a dot per keyframe on an expanded one. What blocks share is kept from
// paint to paint: titles laid out once for each text and width, and the backgrounds of blocks up to
// 512 points wide drawn once for each colour, selection and size. Most frames lay out and rasterise
// none, and a thousand blocks of a few looks cost a thousand copies.
class EventBlockPainter {
public:
    static constexpr double cornerRadius = 5;

    // The effect's display name, then ": " and the event's label when it has one.
    static QString title(const ChoreographyEvent& event);
    // Where a block draws its curve: under its title, 4 points in from the other edges.
    static QRectF curvePreviewRect(const QRectF& block);
    void paint(QPainter& painter, const ChoreographyEvent& event, const QRectF& rect,
               bool isSelected, bool isExpanded);

private:
    struct BackgroundKey {
        QRgb color;
        bool isSelected;
        int width;
        int height;
        bool operator==(const BackgroundKey&) const = default;
        friend size_t qHash(const BackgroundKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.color, key.isSelected, key.width, key.height);
        }
    };

    // The rounded rectangle of a block of `size` (whole points), drawn with a margin of a point
    // for its outline, for a device of `pixelRatio`.
    const QPixmap& background(const BackgroundKey& key, qreal pixelRatio);
    // The title cut to fit `width` points, laid out for the painter's font.
    const QStaticText& fittedTitle(QPainter& painter, const QString& title, int width);

    QHash<std::pair<QString, int>, QStaticText> titles_;
    QHash<BackgroundKey, QPixmap> backgrounds_;
};
