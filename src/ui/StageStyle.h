#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>

class QApplication;
class QLabel;
class QWidget;
class QPainter;
class QPainterPath;
class QRectF;

// The one dark stage look of every window: the palette, the kit's three animations, the text
// styles and the painting of the backdrop and of surfaces. Views of every window build on these
// instead of choosing colours of their own. Lengths are device-independent pixels.
namespace StageStyle {

inline const QColor accent = QColor::fromRgbF(0.35f, 0.54f, 0.78f);
inline const QColor backgroundTop = QColor::fromRgbF(0, 0, 0, 0.90f);
inline const QColor backgroundBottom = QColor::fromRgbF(0, 0, 0, 0.98f);
inline const QColor surfaceFill = QColor::fromRgbF(1, 1, 1, 0.06f);
inline const QColor surfaceStroke = QColor::fromRgbF(1, 1, 1, 0.12f);
inline const QColor white20 = QColor::fromRgbF(1, 1, 1, 0.20f);
inline const QColor surfaceShadow = QColor::fromRgbF(0, 0, 0, 0.45f);
inline const QColor green = QColor(48, 209, 88);
inline const QColor orange = QColor(255, 159, 10);
inline const QColor red = QColor(255, 69, 58);
inline const QColor cyan = QColor(100, 210, 255);
inline const QColor softRed = QColor::fromRgbF(1.0f, 0.3f, 0.3f);
inline const QColor white04 = QColor::fromRgbF(1, 1, 1, 0.04f);
inline const QColor white08 = QColor::fromRgbF(1, 1, 1, 0.08f);
inline const QColor white07 = QColor::fromRgbF(1, 1, 1, 0.07f);
inline const QColor white35 = QColor::fromRgbF(1, 1, 1, 0.35f);
inline const QColor white55 = QColor::fromRgbF(1, 1, 1, 0.55f);
inline const QColor white06b = QColor::fromRgbF(1, 1, 1, 0.06f);
inline const QColor white10 = QColor::fromRgbF(1, 1, 1, 0.10f);
inline const QColor white10b = QColor::fromRgbF(1, 1, 1, 0.10f);
inline const QColor white10c = QColor::fromRgbF(1, 1, 1, 0.10f);
inline const QColor white14 = QColor::fromRgbF(1, 1, 1, 0.14f);
inline const QColor white06c = QColor::fromRgbF(1, 1, 1, 0.06f);

// Colours of the desktop that the kit leans on: the warning yellow, the text foregrounds and the
// dark window colour that lies under every backdrop.
inline const QColor yellow = QColor(255, 214, 10);
inline const QColor primaryText = QColor(255, 255, 255, 217);
inline const QColor secondaryText = QColor::fromRgbF(1, 1, 1, 0.55f);
inline const QColor tertiaryText = QColor::fromRgbF(1, 1, 1, 0.25f);
inline const QColor windowBase = QColor(30, 30, 30);

// A timed change: how long it runs and how it eases.
struct Animation {
    int durationMs;
    QEasingCurve curve;
};

// Ease-in-out over 0.15 s: the kit's short animation.
Animation quick();
// Ease-in-out over 0.25 s: the kit's standard animation.
Animation smooth();
// A spring with a response of 0.35 s and a damping fraction of 0.82.
Animation spring();
// Ease-in-out over the given time (the curve of quick and smooth).
Animation easeInOut(int durationMs);
// Ease-out over the given time.
Animation easeOut(int durationMs);

// Text styles: the system font at the desktop's usual relative sizes.
QFont headlineFont();
QFont calloutFont();
QFont captionFont();
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A label in the font and colour given.
QLabel* label(const QString& text, const QFont& font, const QColor& color,
              QWidget* parent = nullptr);
// Gives a label of any kind that font and colour.
void setTextStyle(QLabel& label, const QFont& font, const QColor& color);

// The backdrop: a dark vertical gradient with two soft accent glows in opposite corners.
void paintBackground(QPainter& painter, const QRectF& rect);

// A surface's translucent fill, for any shape.
void paintSurfaceFill(QPainter& painter, const QPainterPath& shape);

// How far a surface's shadow reaches beyond its rounded rectangle.
struct ShadowMargins {
    int left, top, right, bottom;
};
ShadowMargins surfaceShadowMargins();

// A whole surface: the shadow, the fill and the hairline outline of a rounded rectangle.
void paintSurface(QPainter& painter, const QRectF& rect, qreal cornerRadius);

// A soft blurred copy of a rounded rectangle in the colour given (shadows and glows).
void paintBlurredRoundedRect(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                             qreal blurRadius, const QColor& color);
// A soft blurred copy of a rounded rectangle's outline, drawn the given width along its edge
// (glows that follow an outline).
void paintBlurredRoundedOutline(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                                qreal lineWidth, qreal blurRadius, const QColor& color);

// Gives the application the dark stage palette, the accent as its highlight, the card look of
// group boxes, the icon theme of the views' symbols and the wheel that scrolls the panels rather
// than the values of the controls in them (ScrollWheelGuard). Applied again, it changes nothing
// (the windows already made keep their look without being polished anew).
void applyTo(QApplication& application);

} // namespace StageStyle
