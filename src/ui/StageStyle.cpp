#include "ui/StageStyle.h"

#include "ui/ScrollWheelGuard.h"
#include "ui/StageCardGroupBoxStyle.h"
#include "ui/SymbolIcon.h"

#include <QApplication>
#include <QCache>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace StageStyle {

namespace {

constexpr double springResponse = 0.35;
constexpr double springDamping = 0.82;

// How long the spring takes to come within a thousandth of its target.
double springSettleSeconds() {
    const double omega = 2 * M_PI / springResponse;
    return std::log(1000.0) / (springDamping * omega);
}

// An under-damped spring released from rest, over the normalised time of its settling.
qreal springProgress(qreal progress) {
    if (progress >= 1)
        return 1;
    const double omega = 2 * M_PI / springResponse;
    const double decay = springDamping * omega;
    const double dampedOmega = omega * std::sqrt(1 - springDamping * springDamping);
    const double t = progress * springSettleSeconds();
    return 1 - std::exp(-decay * t) *
                   (std::cos(dampedOmega * t) + decay / dampedOmega * std::sin(dampedOmega * t));
}

// Three box blurs in a row come close to a Gaussian; alpha only.
void boxBlur(QImage& alpha, int radius) {
    if (radius < 1)
        return;
    const int width = alpha.width();
    const int height = alpha.height();
    std::vector<uchar> line(std::max(width, height));
    const int window = 2 * radius + 1;
    auto blurLine = [&](auto at, int length) {
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / window);
            sum += line[std::min(i + radius + 1, length - 1)] - line[std::max(i - radius, 0)];
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            uchar* row = alpha.scanLine(y);
            blurLine([row](int x) -> uchar& { return row[x]; }, width);
        }
        for (int x = 0; x < width; ++x)
            blurLine([&alpha, x](int y) -> uchar& { return alpha.scanLine(y)[x]; }, height);
    }
}

// The blurred mask of one rounded rectangle, filled or (with a line width) outlined, kept for the
// next paint of the same size.
QImage blurredMask(QSizeF size, qreal cornerRadius, qreal blurRadius, qreal lineWidth) {
    static QCache<QString, QImage> cache(64);
    const QString key = QStringLiteral("%1x%2r%3b%4l%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(blurRadius)
                            .arg(lineWidth);
    if (const QImage* cached = cache.object(key))
        return *cached;
    const int margin = int(std::ceil(blurRadius));
    QImage mask(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))) +
                    QSize(2 * margin, 2 * margin),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        if (lineWidth > 0) {
            painter.setPen(QPen(Qt::black, lineWidth));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
        }
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), size), cornerRadius, cornerRadius);
    }
    // A blur radius is about two standard deviations; three boxes of this width match one.
    boxBlur(mask, std::max(1, int(std::lround(blurRadius / 3))));
    cache.insert(key, new QImage(mask));
    return mask;
}

// The blurred mask in one colour, kept for the next paint: surfaces repaint a small part of
// themselves often (a pulsing dot, a ticking time), and tinting the whole mask again each time
// would cost a full-size image per paint.
QImage tintedBlur(QSizeF size, qreal cornerRadius, qreal blurRadius, qreal lineWidth,
                  const QColor& color) {
    // Costed in bytes: a window-sized surface's shadow is a few megabytes.
    static QCache<QString, QImage> cache(32 << 20);
    const QString key = QStringLiteral("%1x%2r%3b%4l%5c%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(blurRadius)
                            .arg(lineWidth)
                            .arg(color.rgba64().toArgb32(), 8, 16);
    if (const QImage* cached = cache.object(key))
        return *cached;
    const QImage mask = blurredMask(size, cornerRadius, blurRadius, lineWidth);
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color);
    {
        QPainter composer(&tinted);
        composer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        composer.drawImage(0, 0, mask);
    }
    cache.insert(key, new QImage(tinted), qsizetype(tinted.sizeInBytes()));
    return tinted;
}

// The family of monospaced text: the desktop's fixed-width font when its characters really are
// all one width, else DejaVu Sans Mono (which the application's packages bring), else any family
// that is. Fontconfig's "monospace" may name a family that is not (Noto Sans Mono), and columns of
// figures would then not line up.
QString fixedPitchFamily() {
    const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    const QStringList candidates =
        QStringList{desktop, QStringLiteral("DejaVu Sans Mono")} + QFontDatabase::families();
    const auto fixed =
        std::find_if(candidates.begin(), candidates.end(),
                     [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    return fixed != candidates.end() ? *fixed : desktop;
}

} // namespace

Animation easeInOut(int durationMs) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return {durationMs, curve};
}

Animation easeOut(int durationMs) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return {durationMs, curve};
}

Animation quick() {
    return easeInOut(150);
}

Animation smooth() {
    return easeInOut(250);
}

Animation spring() {
    QEasingCurve curve;
    curve.setCustomType(springProgress);
    return {int(std::lround(springSettleSeconds() * 1000)), curve};
}

QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(int pixelSize, QFont::Weight weight) {
    static const QString family = fixedPitchFamily();
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont headlineFont() {
    return systemFont(13, QFont::DemiBold);
}

QFont calloutFont() {
    return systemFont(12);
}

QFont captionFont() {
    return systemFont(10);
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    setTextStyle(*label, font, color);
    return label;
}

void setTextStyle(QLabel& label, const QFont& font, const QColor& color) {
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

void paintBackground(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.fillRect(rect, windowBase);
    QLinearGradient vertical(rect.topLeft(), rect.bottomLeft());
    vertical.setColorAt(0, backgroundTop);
    vertical.setColorAt(1, backgroundBottom);
    painter.fillRect(rect, vertical);

    auto glow = [&](QPointF centre, qreal startRadius, qreal opacity) {
        constexpr qreal endRadius = 520;
        QColor inner = accent;
        inner.setAlphaF(float(opacity));
        QColor clear = accent;
        clear.setAlphaF(0);
        QRadialGradient gradient(centre, endRadius);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(startRadius / endRadius, inner);
        gradient.setColorAt(1, clear);
        // Beyond its end radius the glow is clear: fill only the square around its circle.
        const QRectF reach(centre - QPointF(endRadius, endRadius), QSizeF(2, 2) * endRadius);
        painter.fillRect(rect.intersected(reach), gradient);
    };
    glow(rect.topRight(), 40, 0.22);
    glow(rect.bottomLeft(), 20, 0.10);
    painter.restore();
}

void paintSurfaceFill(QPainter& painter, const QPainterPath& shape) {
    painter.save();
    painter.setPen(Qt::NoPen);
    // The desktop offers no live blur behind a widget: a translucent dark layer stands in for
    // the thin material, with the surface tint laid over it.
    painter.setBrush(QColor(28, 28, 30, 150));
    painter.drawPath(shape);
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.setBrush(surfaceFill);
    painter.drawPath(shape);
    painter.restore();
}

namespace {
constexpr qreal shadowBlur = 14;
constexpr qreal shadowOffsetY = 10;
} // namespace

ShadowMargins surfaceShadowMargins() {
    const int blur = int(shadowBlur);
    return {blur, std::max(0, blur - int(shadowOffsetY)), blur, blur + int(shadowOffsetY)};
}

void paintBlurredRoundedRect(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                             qreal blurRadius, const QColor& color) {
    if (rect.isEmpty())
        return;
    const qreal margin = std::ceil(blurRadius);
    painter.drawImage(rect.topLeft() - QPointF(margin, margin),
                      tintedBlur(rect.size(), cornerRadius, blurRadius, 0, color));
}

void paintBlurredRoundedOutline(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                                qreal lineWidth, qreal blurRadius, const QColor& color) {
    if (rect.isEmpty())
        return;
    const qreal margin = std::ceil(blurRadius);
    painter.drawImage(rect.topLeft() - QPointF(margin, margin),
                      tintedBlur(rect.size(), cornerRadius, blurRadius, lineWidth, color));
}

void paintSurface(QPainter& painter, const QRectF& rect, qreal cornerRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBlurredRoundedRect(painter, rect.translated(0, shadowOffsetY), cornerRadius, shadowBlur,
                            surfaceShadow);
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    paintSurfaceFill(painter, shape);
    // A 1-pixel line centred on the edge, as the outline of the same shape.
    QPen stroke(surfaceStroke, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stroke.setMiterLimit(10);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void applyTo(QApplication& application) {
    if (dynamic_cast<StageCardGroupBoxStyle*>(application.style()))
        return;
    SymbolIcon::useInstalledTheme();
    application.installEventFilter(new ScrollWheelGuard(&application));
    application.setStyle(
        new StageCardGroupBoxStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QPalette palette;
    palette.setColor(QPalette::Window, windowBase);
    palette.setColor(QPalette::WindowText, primaryText);
    palette.setColor(QPalette::Base, QColor(22, 22, 24));
    palette.setColor(QPalette::AlternateBase, QColor(38, 38, 40));
    palette.setColor(QPalette::Text, primaryText);
    palette.setColor(QPalette::PlaceholderText, tertiaryText);
    palette.setColor(QPalette::Button, QColor(52, 52, 56));
    palette.setColor(QPalette::ButtonText, primaryText);
    palette.setColor(QPalette::ToolTipBase, QColor(44, 44, 46));
    palette.setColor(QPalette::ToolTipText, primaryText);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::BrightText, red);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, tertiaryText);
    palette.setColor(QPalette::Disabled, QPalette::Text, tertiaryText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, tertiaryText);
    application.setPalette(palette);
}

} // namespace StageStyle
