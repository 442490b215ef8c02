/*
 * Checks how an attack, sustain and release envelope becomes a level over time, then a curve of
 * points, then a filled drawing, and how the editor's sliders change it. The shape tests compare
 * numbers from the static functions, the canvas test samples pixels of a rendered image, and the
 * editor test moves sliders and reads the labels, the canvas and the emitted envelopes. The tests
 * share the canvas size constants below.
 */
#include "effects-ui/EnvelopeEditor.h"
#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EnvelopeCanvas.h"
#include "effects-ui/EnvelopeShape.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
constexpr qreal canvasWidth = 120;
constexpr qreal canvasHeight = 60;
// The y of level 1, which reduces to the top margin. Heights run downwards, so level 0 lies at
// canvasHeight and other levels scale the space between.
constexpr qreal top = canvasHeight - (canvasHeight - EnvelopeShape::topMargin);
} // namespace

// Each case: an envelope and some of its 121 points, by index, with their heights.
TEST(EnvelopeShapeTest, PointsFollowTheAttackAPlateauOfHalfASecondAndTheRelease) {
    // The 121 points spread evenly over the attack, a 0.5 s plateau and the release. With release
    // 1 the span is 1.5 s, so index 40 is the plateau's end at 0.5 s and index 80, at 1 s, is
    // halfway down.
    const struct {
        const char* name;
        EffectEnvelope envelope;
        QList<std::pair<int, qreal>> points;
    } cases[] = {
        {"no attack, no release: flat until the last point",
         {0, 1, 0},
         {{0, top}, {60, top}, {119, top}, {120, canvasHeight}}},
        {"release 1: flat for a third, then a straight fall",
         {0, 1, 1},
         {{0, top}, {40, top}, {80, (canvasHeight + top) / 2}, {120, canvasHeight}}},
        {"sustain 0: on the bottom edge", {0.5, 0, 1}, {{0, 60}, {30, 60}, {90, 60}, {120, 60}}},
    };
    for (const auto& c : cases) {
        const QList<QPointF> points =
            EnvelopeShape::envelopePoints(c.envelope, canvasWidth, canvasHeight);
        ASSERT_EQ(points.size(), EnvelopeShape::pointCount) << c.name;
        for (int i = 0; i < points.size(); ++i)
            EXPECT_DOUBLE_EQ(points.at(i).x(), canvasWidth * i / 120) << c.name;
        for (const auto& [index, y] : c.points)
            EXPECT_NEAR(points.at(index).y(), y, 1e-4) << c.name << " point " << index;
    }
}

TEST(EnvelopeShapeTest, TheLevelRisesHoldsAndFalls) {
    const EffectEnvelope envelope{2, 0.5, 4}; // shown over 6.5 s
    EXPECT_DOUBLE_EQ(EnvelopeShape::timeSpan(envelope), 6.5);
    // Halfway through the 2 s attack the level is half of the sustain, 0.25. The release starts at
    // 2.5 s, so 4.5 s is again halfway and gives 0.25. Past the end the level stays 0.
    const struct {
        double time;
        float level;
    } cases[] = {{0, 0}, {1, 0.25f}, {2, 0.5f}, {2.4, 0.5f}, {4.5, 0.25f}, {6.5, 0}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(EnvelopeShape::level(envelope, c.time), c.level, 1e-6) << c.time;
    EXPECT_DOUBLE_EQ(EnvelopeShape::timeSpan({0, 1, 0}), 0.5);
    // A release of -0.5 cancels the plateau and would make the span 0; a floor of 0.001 keeps it
    // positive.
    EXPECT_DOUBLE_EQ(EnvelopeShape::timeSpan({0, 1, -0.5}), 0.001);
}

TEST(EnvelopeShapeTest, TheCanvasFillsTheAreaUnderTheCurve) {
    EnvelopeCanvas canvas;
    canvas.resize(int(canvasWidth), int(canvasHeight));
    canvas.setEnvelope({0, 1, 1});
    QImage image(canvas.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is cleared first for the alpha checks to mean
    // anything.
    image.fill(Qt::transparent);
    canvas.render(&image, {}, {}, QWidget::DrawChildren); // the drawing alone, no backdrop
    EXPECT_GT(qAlpha(image.pixel(20, 40)), 0);            // under the plateau
    EXPECT_EQ(qAlpha(image.pixel(20, 1)), 0);             // above it
    // Column 110 is 1.375 s into the 1.5 s span, where the level has fallen to 0.125. The curve is
    // close to the bottom edge there, with y 10 above it and y 58 below.
    EXPECT_EQ(qAlpha(image.pixel(110, 10)), 0);           // above the falling release
    EXPECT_GT(qAlpha(image.pixel(110, 58)), 0);           // under it
}

TEST(EnvelopeShapeTest, TheEditorReportsEachMovementAndShowsTheEnds) {
    EnvelopeEditor editor;
    editor.showEnvelope({0.123, 0.8, 0.5});
    EXPECT_EQ(editor.attackLabel()->text(), QStringLiteral("0.12s"));
    EXPECT_EQ(editor.sustainLabel()->text(), QStringLiteral("0.80"));
    // The spy is attached after the envelope is shown, so it counts just the two slider movements
    // that follow.
    QSignalSpy edits(&editor, &EnvelopeEditor::envelopeEdited);
    editor.releaseSlider()->triggerAction(QSlider::SliderToMaximum);
    editor.sustainSlider()->triggerAction(QSlider::SliderToMinimum);
    ASSERT_EQ(edits.size(), 2);
    const auto last = edits.back().front().value<EffectEnvelope>();
    // Moving the other two sliders must not round the attack to a slider step or to the 0.12 on
    // its label.
    EXPECT_EQ(last, (EffectEnvelope{0.123, 0, 4})); // the attack keeps its exact value
    EXPECT_EQ(editor.releaseLabel()->text(), QStringLiteral("4.00s"));
    EXPECT_EQ(editor.sustainLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(editor.canvas()->envelope(), last);
    editor.attackSlider()->triggerAction(QSlider::SliderToMaximum);
    EXPECT_EQ(editor.attackLabel()->text(), QStringLiteral("2.00s"));
}
