/*
 * Checks the shared look of the interface, from plain values to painted pixels. Colours, animation
 * curves and fonts are compared directly; text fields, callouts, surfaces and group boxes are
 * mostly shown first and then measured, because their geometry is settled only when they are laid
 * out. The backdrop is rendered to an image and sampled. The last test compares the style's
 * blurred shapes, pixel by pixel, with a slow and simple blur written here.
 */
#include "ui/StageStyle.h"
#include "ui/StageBackground.h"
#include "ui/StageCallout.h"
#include "ui/StageCardGroupBoxStyle.h"
#include "ui/StageSurface.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SymbolView.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(StageStyleTest, ThePaletteHoldsItsColours) {
    struct Case {
        const char* name;
        QColor color;
        float red, green, blue, alpha;
    };
    const Case cases[] = {
        {"accent", StageStyle::accent, 0.35f, 0.54f, 0.78f, 1},
        {"backgroundTop", StageStyle::backgroundTop, 0, 0, 0, 0.90f},
        {"backgroundBottom", StageStyle::backgroundBottom, 0, 0, 0, 0.98f},
        {"surfaceFill", StageStyle::surfaceFill, 1, 1, 1, 0.06f},
        {"surfaceStroke", StageStyle::surfaceStroke, 1, 1, 1, 0.12f},
        {"surfaceShadow", StageStyle::surfaceShadow, 0, 0, 0, 0.45f},
        {"softRed", StageStyle::softRed, 1, 0.3f, 0.3f, 1},
        {"white04", StageStyle::white04, 1, 1, 1, 0.04f},
        {"white07", StageStyle::white07, 1, 1, 1, 0.07f},
        {"white10b", StageStyle::white10b, 1, 1, 1, 0.10f},
        {"white20", StageStyle::white20, 1, 1, 1, 0.20f},
        {"white55", StageStyle::white55, 1, 1, 1, 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance covers rounding to 8 bits: 0.35 becomes 89/255 = 0.349, while a change of
        // two such steps, about 0.008, already fails.
        EXPECT_NEAR(c.color.redF(), c.red, 0.005);
        EXPECT_NEAR(c.color.greenF(), c.green, 0.005);
        EXPECT_NEAR(c.color.blueF(), c.blue, 0.005);
        EXPECT_NEAR(c.color.alphaF(), c.alpha, 0.005);
    }
}

TEST(StageStyleTest, TheAnimationsRunTheirTimesAndEndAtTheirTargets) {
    EXPECT_EQ(StageStyle::quick().durationMs, 150);
    EXPECT_EQ(StageStyle::smooth().durationMs, 250);
    // Halfway in time is halfway in value, as in a curve that eases in and out evenly.
    EXPECT_NEAR(StageStyle::quick().curve.valueForProgress(0.5), 0.5, 0.01);
    const auto spring = StageStyle::spring();
    EXPECT_NEAR(spring.curve.valueForProgress(0), 0, 1e-9);
    EXPECT_NEAR(spring.curve.valueForProgress(1), 1, 1e-9);
    // Under-damped: it passes its target once before settling.
    qreal peak = 0;
    // Samples the curve in steps of 0.01; the peak must pass the target, but by less than 5
    // percent.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, spring.curve.valueForProgress(i / 100.0));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.05);
}

TEST(StageStyleTest, TheMonospacedFontIsFixedPitchInEveryWeight) {
    for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::Black}) {
        SCOPED_TRACE(int(weight));
        const QFont font = StageStyle::monospacedFont(20, weight);
        // QFontInfo describes the font that was really matched, so a proportional substitute for a
        // missing family is caught here.
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        const QFontMetrics metrics(font);
        // A narrow and a wide character must advance equally; the family's own fixed-pitch flag is
        // not relied on alone.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1111")),
                  metrics.horizontalAdvance(QStringLiteral("WWWW")));
    }
}

TEST(StageStyleTest, ATextFieldWithAWidthIsExactlyThatWideWithItsTextPaddedEightPixels) {
    QLineEdit natural;
    StageTextFieldStyle::apply(&natural, std::nullopt, Qt::AlignLeft);
    // QWIDGETSIZE_MAX is Qt's value for no maximum, so without a width the field stays free to
    // grow.
    EXPECT_EQ(natural.maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(natural.font().pixelSize(), 11);
    EXPECT_TRUE(natural.font().bold());
    EXPECT_TRUE(QFontInfo(natural.font()).fixedPitch());

    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("60"), &window);
    StageTextFieldStyle::apply(field, 60, Qt::AlignLeft);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(field->width(), 60);
    // At position 0 the cursor stands where the text begins, so its place shows the left padding.
    field->setCursorPosition(0);
    // The line edit reports its cursor as a band that begins 5 pixels before the text position.
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(cursor.left() + 5, StageTextFieldStyle::horizontalPadding);
}

TEST(StageStyleTest, ALongCalloutWrapsAndGrowsWithItsIconAtTheTop) {
    QWidget window;
    // The fixed width forces the long text to wrap, and the height leaves room for both callouts.
    window.setFixedSize(300, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* shortCallout = new StageCallout(StageCallout::Kind::warn, QStringLiteral("Short."));
    auto* longCallout = new StageCallout(StageCallout::Kind::danger,
                                         QStringLiteral("A long notice. ").repeated(20));
    layout->addWidget(shortCallout);
    layout->addWidget(longCallout);
    // The stretch takes the spare height; otherwise the layout could share it among the callouts
    // and spoil the comparison of their heights.
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GT(longCallout->height(), shortCallout->height() * 2);
    // The icon stays 12 pixels from the top however tall the text grows, instead of being centred
    // beside it.
    EXPECT_EQ(longCallout->icon()->y(), 12);
    EXPECT_EQ(longCallout->icon()->symbolName(), QStringLiteral("xmark.octagon.fill"));
    EXPECT_EQ(longCallout->icon()->color(), StageStyle::red);
    EXPECT_EQ(shortCallout->icon()->color(), StageStyle::orange);
    EXPECT_EQ(StageCallout::colorOf(StageCallout::Kind::info), StageStyle::cyan);
    EXPECT_EQ(StageCallout::colorOf(StageCallout::Kind::ok), StageStyle::green);
    // The text takes the whole width beside the icon.
    EXPECT_EQ(longCallout->textLabel()->geometry().right(), longCallout->width() - 1 - 12);
}

TEST(StageStyleTest, ASurfaceWithoutPaddingHoldsItsContentOnTheSurface) {
    auto* content = new QWidget;
    content->setFixedSize(200, 100);
    StageSurface surface(12, 0, content);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    // With no padding, the content fills exactly the part of the widget that is the visible
    // surface, not the whole widget.
    EXPECT_EQ(content->geometry(), surface.surfaceRect());
    // The surface's width less the content's 200 is what is added around it. If the widget were
    // 240 wide, that would be 40, and a surface of 420 would need 460.
    EXPECT_EQ(StageSurface::widthForSurfaceWidth(420), surface.width() - 200 + 420);
}

TEST(StageStyleTest, AGroupBoxBecomesACardWithItsTitleAboveItsContents) {
    // setStyle() does not take ownership, so the style is declared before the box and outlives it.
    StageCardGroupBoxStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QGroupBox box(QStringLiteral("Effects"));
    box.setStyle(&style);
    auto* content = new QLabel(QStringLiteral("content"));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(content);
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    const auto shadow = StageStyle::surfaceShadowMargins();
    const int titleHeight = QFontMetrics(StageStyle::headlineFont()).height();
    const QMargins margins = box.contentsMargins();
    EXPECT_EQ(margins.left(), shadow.left + 12);
    EXPECT_EQ(margins.right(), shadow.right + 12);
    EXPECT_EQ(margins.top(), shadow.top + 12 + titleHeight + 2 + 10);
    EXPECT_EQ(margins.bottom(), shadow.bottom + 12);
}

TEST(StageStyleTest, TheBackdropIsDarkWithAnAccentGlowAtTheTopTrailingCorner) {
    StageBackground background;
    background.resize(800, 600);
    // grab() renders the widget without showing it.
    const QImage image = background.grab().toImage();
    const QColor topRight = image.pixelColor(790, 10);
    const QColor bottomRight = image.pixelColor(790, 590);
    const QColor middle = image.pixelColor(400, 300);
    EXPECT_LT(middle.lightness(), 40);
    // Both samples share a column, so only their height tells them apart. Blue is compared because
    // it is the accent's strongest channel.
    EXPECT_GT(topRight.blue(), bottomRight.blue() + 10);
}

namespace {

// The shape's mask blurred by three box blurs over the whole image, edges clamped, as a plain
// reference: what a blurred shadow is, pixel for pixel.
QImage referenceBlur(QSizeF size, qreal cornerRadius, qreal lineWidth, int margin, int radius) {
    // Fractional sizes are rounded up before the margin is added on both sides: 333.5 x 217 with a
    // margin of 14 gives a mask of 362 x 245.
    QImage mask(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))) +
                    QSize(2 * margin, 2 * margin),
                QImage::Format_Alpha8);
    // A new QImage has undefined contents, and the antialiased edges blend with what is there.
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    // A line width above 0 draws only the outline, centred on the shape's edge; otherwise the
    // shape is filled without a pen.
    painter.setPen(lineWidth > 0 ? QPen(Qt::black, lineWidth) : QPen(Qt::NoPen));
    painter.setBrush(lineWidth > 0 ? QBrush(Qt::NoBrush) : QBrush(Qt::black));
    painter.drawRoundedRect(QRectF(QPointF(margin, margin), size), cornerRadius, cornerRadius);
    // The painter must be finished before the pixels are read and rewritten directly.
    painter.end();
    // Replaces each value with the mean of the 2 * radius + 1 values around it, rounded down. With
    // radius 5 and a step from 0 to 255, the last 0 sees five of the 255s and becomes 1275 / 11 =
    // 115.
    const auto blur = [radius](std::vector<int> line) {
        const int length = int(line.size());
        // Results go to a second line, so that later sums still read the unblurred values.
        std::vector<int> out(line.size());
        for (int i = 0; i < length; ++i) {
            int sum = 0;
            for (int k = i - radius; k <= i + radius; ++k)
                sum += line[size_t(std::clamp(k, 0, length - 1))];
            out[size_t(i)] = sum / (2 * radius + 1);
        }
        return out;
    };
    // Each pass blurs rows first and columns second. Because every step rounds down to whole
    // numbers, changing this order could change single pixels, and the comparison allows none.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mask.height(); ++y) {
            std::vector<int> row(size_t(mask.width()));
            for (int x = 0; x < mask.width(); ++x)
                row[size_t(x)] = mask.pixelColor(x, y).alpha();
            row = blur(row);
            for (int x = 0; x < mask.width(); ++x)
                mask.scanLine(y)[x] = uchar(row[size_t(x)]);
        }
        for (int x = 0; x < mask.width(); ++x) {
            std::vector<int> column(size_t(mask.height()));
            for (int y = 0; y < mask.height(); ++y)
                column[size_t(y)] = mask.scanLine(y)[x];
            column = blur(column);
            for (int y = 0; y < mask.height(); ++y)
                mask.scanLine(y)[x] = uchar(column[size_t(y)]);
        }
    }
    return mask;
}

} // namespace

// Shadows and glows of every size and shape are the blur of the whole shape, though wide and tall
// ones are made from the blur of their corners.
TEST(StageStyleTest, ABlurredShapeIsTheBlurOfTheWholeShapeAtEverySize) {
    constexpr qreal cornerRadius = 12;
    constexpr qreal blurRadius = 14;
    constexpr int margin = 14;
    struct Case {
        QSizeF size;
        qreal lineWidth;
    };
    // The sizes cover a shape small both ways, wide, tall, fractional, outlined and nearly square
    // ones. At 30 x 24 the corners of 12 meet, as 12 + 12 leaves no straight side in the height.
    const std::vector<Case> cases = {
        {{30, 24}, 0},     {{420, 60}, 0},  {{60, 500}, 0},
        {{333.5, 217}, 0}, {{400, 300}, 2}, {{90, 91}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, line %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.lineWidth)
                         .toStdString());
        // Here a blur radius of 14 corresponds to three boxes of radius 5; the two numbers must
        // change together.
        const QImage expected = referenceBlur(c.size, cornerRadius, c.lineWidth, margin, 5);
        QImage painted(expected.size(), QImage::Format_ARGB32_Premultiplied);
        // On a transparent image, black paint leaves the blur's strength in the alpha channel,
        // which is what is compared.
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        // The same offset as in the reference, so that both images line up pixel for pixel.
        const QRectF shape(QPointF(margin, margin), c.size);
        if (c.lineWidth > 0)
            StageStyle::paintBlurredRoundedOutline(painter, shape, cornerRadius, c.lineWidth,
                                                   blurRadius, Qt::black);
        else
            StageStyle::paintBlurredRoundedRect(painter, shape, cornerRadius, blurRadius,
                                                Qt::black);
        painter.end();
        // Counting first gives one failure with a total for each case, instead of one for every
        // wrong pixel.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differing += qAlpha(painted.pixel(x, y)) != expected.constScanLine(y)[x];
        EXPECT_EQ(differing, 0);
    }
}
