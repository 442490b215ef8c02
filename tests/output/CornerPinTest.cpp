/*
 * Tests the transform that pins a picture's four corners to new places, and the JSON form in which
 * those corners are stored. Corners are fractions of the picture's size, so each expected point is
 * a fraction times a width or height. Input that has no usable solution must give the identity,
 * whereas stored text that cannot be read must give no value at all.
 */
#include "output/CornerPinModifier.h"
#include "output/QuadCorners.h"

#include <gtest/gtest.h>

namespace {

QPointF mapped(const QTransform& transform, QPointF point) {
    return transform.map(point);
}

// The transform is computed in floating point, so points are compared within a tiny tolerance
// instead of exactly.
void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(CornerPinTest, IdentityCornersGiveExactlyTheIdentityForAnySize) {
    for (const QSizeF size : {QSizeF(1920, 1080), QSizeF(0, 0), QSizeF(1, 1e6)}) {
        const QTransform transform = CornerPinModifier(QuadCorners::identity()).effectValue(size);
        EXPECT_TRUE(transform.isIdentity());
    }
}

TEST(CornerPinTest, AnInsetSquareIsAPureScaleAndShift) {
    // The corners are listed as top left, top right, bottom left, bottom right, so the bottom pair
    // does not continue clockwise.
    const QuadCorners corners{{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}};
    const auto t = CornerPinModifier::solveHomography(corners, QSizeF(1000, 500));
    // h0…h7 = (0.8, 0, 100, 0, 0.8, 50, 0, 0), laid out in the row-vector 4×4 form.
    const double h[8] = {t[0][0], t[1][0], t[3][0], t[0][1], t[1][1], t[3][1], t[0][3], t[1][3]};
    // The inset runs from 0.1 to 0.9, a scale of 0.8 both ways. The shift is 0.1 of the size: 100
    // of 1000 across and 50 of 500 down.
    const double expected[8] = {0.8, 0, 100, 0, 0.8, 50, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(h[i], expected[i], 1e-9) << "h" << i;
    EXPECT_EQ(t[2][2], 1);
    EXPECT_EQ(t[3][3], 1);
    const QTransform transform = CornerPinModifier(corners).effectValue(QSizeF(1000, 500));
    // The centre stays put: 0.8 * 500 + 100 = 500 and 0.8 * 250 + 50 = 250.
    expectNear(mapped(transform, {500, 250}), {500, 250});
}

TEST(CornerPinTest, MovingOneCornerGivesAPerspectiveThatHitsEveryTarget) {
    const QuadCorners corners{{0, 0}, {1, 0}, {0, 1}, {0.8, 0.7}};
    const QSizeF size(1280, 720);
    const QTransform transform = CornerPinModifier(corners).effectValue(size);
    // With three corners unmoved, an affine map would force the fourth to (1, 1), so reaching
    // (0.8, 0.7) needs a projective term.
    EXPECT_TRUE(transform.m13() != 0 || transform.m23() != 0);
    expectNear(mapped(transform, {0, 0}), {0, 0});
    expectNear(mapped(transform, {1280, 0}), {1280, 0});
    expectNear(mapped(transform, {0, 720}), {0, 720});
    expectNear(mapped(transform, {1280, 720}), {0.8 * 1280, 0.7 * 720});
}

TEST(CornerPinTest, DegenerateInputGivesTheIdentity) {
    const QuadCorners inset{{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}};
    // Top left, top right and bottom left lie on one diagonal; the fourth corner is off it, so
    // three in a line are enough to be degenerate.
    const QuadCorners collinear{{0, 0}, {0.5, 0.5}, {1, 1}, {1, 0}};
    const QuadCorners threeOnTopEdge{{0, 0}, {0.5, 0}, {0, 1}, {1, 0}};
    const QuadCorners onePoint{{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
    // The inset corners are valid by themselves, so in the first two cases only the zero width or
    // height makes the input degenerate.
    for (const auto& [corners, size] :
         {std::pair{inset, QSizeF(0, 500)}, std::pair{inset, QSizeF(1000, 0)},
          std::pair{collinear, QSizeF(1000, 500)}, std::pair{threeOnTopEdge, QSizeF(1000, 500)},
          std::pair{onePoint, QSizeF(1000, 500)}}) {
        EXPECT_TRUE(CornerPinModifier(corners).effectValue(size).isIdentity());
    }
}

TEST(CornerPinTest, SwappedCornersMirrorThePicture) {
    const QuadCorners mirrored{{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    const QTransform transform = CornerPinModifier(mirrored).effectValue(QSizeF(400, 200));
    expectNear(mapped(transform, {0, 0}), {400, 0});
    // Across, x becomes 400 - x, so 100 lands on 300; y is unchanged.
    expectNear(mapped(transform, {100, 50}), {300, 50});
}

TEST(CornerPinTest, TheStoredFormRoundTrips) {
    // The text is compared byte for byte, which fixes compact output with the keys in alphabetical
    // order.
    EXPECT_EQ(QuadCorners::identity().toJson(),
              QByteArray(R"({"bl":[0,1],"br":[1,1],"tl":[0,0],"tr":[1,0]})"));
    EXPECT_EQ(QuadCorners::fromJson(QuadCorners::identity().toJson()), QuadCorners::identity());
    // Corners may lie outside 0 to 1, and must come back without being clamped.
    const QuadCorners odd{{-0.5, 0.25}, {1.5, -0.125}, {0.1, 0.9}, {0.3, 1.2}};
    EXPECT_EQ(QuadCorners::fromJson(odd.toJson()), odd);
    // Key order carries no meaning.
    EXPECT_EQ(QuadCorners::fromJson(R"({"tr":[1,0],"br":[1,1],"bl":[0,1],"tl":[0,0]})"),
              QuadCorners::identity());
}

TEST(CornerPinTest, AMalformedStoredValueDoesNotDecode) {
    const char* cases[] = {
        R"({"tl":[0,0],"tr":[1,0],"bl":[0,1]})",              // no "br"
        R"({"tl":[0,0],"tr":[1,0],"bl":[0,1],"br":[1]})",     // one number
        R"({"tl":[0,0],"tr":[1,0],"bl":[0,1],"br":[1,1,1]})", // three numbers
        R"({"tl":[0,0],"tr":[1,0],"bl":[0,1],"br":["1",1]})", // a string
        R"({"tl":[0,0],"tr":[1,0],"bl":[0,1],"br":{"x":1}})", // an object
        R"([[0,0],[1,0],[0,1],[1,1]])",                       // not an object
        "not json",
        "",
    };
    for (const char* json : cases)
        EXPECT_FALSE(QuadCorners::fromJson(json).has_value()) << json;
}

TEST(CornerPinTest, InterpolatedCornersMoveEachCoordinate) {
    const QuadCorners from{{0.2, 0.2}, {0.8, 0}, {0, 1}, {1, 0.6}};
    EXPECT_EQ(QuadCorners::interpolated(from, QuadCorners::identity(), 0), from);
    EXPECT_EQ(QuadCorners::interpolated(from, QuadCorners::identity(), 1), QuadCorners::identity());
    const QuadCorners half = QuadCorners::interpolated(from, QuadCorners::identity(), 0.5);
    // Halfway is the mean of both ends: (0.2 + 0) / 2 = 0.1 here, and (0.6 + 1) / 2 = 0.8 below.
    EXPECT_DOUBLE_EQ(half.tl.x(), 0.1);
    EXPECT_DOUBLE_EQ(half.br.y(), 0.8);
}
