#include "song-editor/timeline/RepeatedBand.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Faint vertical lines, one at a whole and two at fractional x, as the timeline's grid draws them.
void paintFaintColumns(QPainter& painter, const QRectF& area) {
    QPen pen(QColor::fromRgbF(1, 1, 1, 0.08f), 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (double x : {3.0, 10.4, 57.5})
        painter.drawLine(QPointF(area.left() + x, area.top()),
                         QPointF(area.left() + x, area.bottom() + 1));
}

QImage blankImage(QSize size, qreal pixelRatio) {
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

TEST(RepeatedBand, CopiesDownTheAreaShowWhatDrawingItWholeShows) {
    struct Case {
        int height;
        qreal pixelRatio;
    };
    // Taller than the band and not a multiple of it, exactly one band, lower than one, and a
    // tile-sized area at twice the pixels.
    for (const Case& c : {Case{300, 1}, Case{64, 1}, Case{30, 1}, Case{700, 2}}) {
        // An area starting one tile in, as the timeline's tiles do.
        const QRect area(512, 0, 100, c.height);
        QImage direct = blankImage(area.size(), c.pixelRatio);
        QImage stamped = direct;
        {
            QPainter painter(&direct);
            painter.translate(-area.left(), 0);
            paintFaintColumns(painter, area);
        }
        {
            QPainter painter(&stamped);
            painter.translate(-area.left(), 0);
            RepeatedBand::paint(painter, area, c.pixelRatio,
                                [](QPainter& bandPainter, const QRect& band) {
                                    paintFaintColumns(bandPainter, band);
                                });
        }
        EXPECT_NE(direct, blankImage(area.size(), c.pixelRatio)) << c.height;
        EXPECT_EQ(stamped, direct) << "height " << c.height << " at ratio " << c.pixelRatio;
    }
}
