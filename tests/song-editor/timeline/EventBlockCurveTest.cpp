#include "../EditorFixture.h"

#include "render/EffectCategory.h"
#include "song-editor/timeline/CurvePreviewShape.h"
#include "song-editor/timeline/EventBlockPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A curve that rises to the top halfway and falls back to a quarter.
const ParameterCurve peak{QStringLiteral("invert.intensity"), {{0, 0}, {0.5f, 1}, {1, 0.25f}}};

TEST(CurvePreviewShape, KeyframesLieAtTheirPositionAndValueWithTheAreaClosedBelow) {
    const CurvePreviewShape shape(peak, QRectF(10, 20, 100, 50));
    EXPECT_EQ(shape.line(), (QPolygonF{{10, 70}, {60, 20}, {110, 57.5}}));
    EXPECT_EQ(shape.area(), (QPolygonF{{10, 70}, {60, 20}, {110, 57.5}, {110, 70}, {10, 70}}));
    EXPECT_EQ(shape.dots(),
              (QList<QRectF>{{7.5, 67.5, 5, 5}, {57.5, 17.5, 5, 5}, {107.5, 55, 5, 5}}));
    const CurvePreviewShape none(ParameterCurve{}, QRectF(10, 20, 100, 50));
    EXPECT_TRUE(none.line().isEmpty() && none.area().isEmpty() && none.dots().isEmpty());
}

// An invert block 200 × 118 (an expanded track's) drawn on black.
QImage drawnBlock(bool isExpanded) {
    QImage picture(220, 140, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    EventBlockPainter blocks;
    blocks.paint(painter, makeEvent(QStringLiteral("invert"), 0, 2, {peak}),
                 QRectF(10, 10, 200, 118), false, isExpanded);
    return picture;
}

TEST(EventBlockPainter, AnExpandedTracksBlockFillsUnderItsCurveAndDotsItsKeyframes) {
    const QImage expanded = drawnBlock(true);
    const QImage collapsed = drawnBlock(false);
    const QRectF preview = EventBlockPainter::curvePreviewRect(QRectF(10, 10, 200, 118));
    const auto at = [&](double x, double value) {
        return QPoint(int(preview.left() + x * preview.width()),
                      int(preview.top() + (1 - value) * preview.height()));
    };
    // Under the curve (at a quarter, the curve is at half height): filled only when expanded.
    const QPoint under = at(0.25, 0.2);
    EXPECT_GT(qGray(expanded.pixel(under)), qGray(collapsed.pixel(under)));
    // Above the curve, nothing is filled.
    const QPoint above = at(0.25, 0.9);
    EXPECT_EQ(expanded.pixel(above), collapsed.pixel(above));
    // The peak's dot is the category's colour; the thin line alone is fainter there.
    const QColor colour = EffectCategory::category(QStringLiteral("invert")).displayColor();
    const QColor dot = expanded.pixelColor(at(0.5, 1) + QPoint(0, 1));
    EXPECT_NEAR(dot.red(), colour.red(), 12);
    EXPECT_NEAR(dot.green(), colour.green(), 12);
    EXPECT_NEAR(dot.blue(), colour.blue(), 12);
    const QPoint besideTheLine = at(0.5, 1) + QPoint(2, 2);
    EXPECT_NE(expanded.pixel(besideTheLine), collapsed.pixel(besideTheLine));
}

} // namespace
