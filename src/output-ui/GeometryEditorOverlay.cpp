/*
 * Draws the corner editor over an output and handles its mouse input. The corners live in the
 * window manager: painting and hit tests read them there, and drags and the reset animation write
 * them back. layout() is the one source of the panel and button rectangles, so what is drawn and
 * what can be clicked agree for the same size. The overlay itself keeps only the held handle, the
 * pressed button and the hover state with its glow.
 */
#include "output-ui/GeometryEditorOverlay.h"

#include "output-ui/OutputWindowManager.h"
#include "ui/StageStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using GeometryEditing::Corner;

namespace {

constexpr double panelMaxWidth = 320;
constexpr double panelPadding = 24;
constexpr double panelSpacing = 20;
constexpr double panelRadius = 18;

// Relies on the enumerators running from 0 to 3 in declaration order; the per-corner hover arrays
// are indexed with it.
size_t indexOf(Corner corner) {
    return size_t(corner);
}

// Depends on the font, so layout() has to call it rather than use a constant. The 24 is room
// around the text, 12 above and 12 below.
double buttonHeight() {
    return QFontMetricsF(StageStyle::headlineFont()).height() + 24;
}

QPen dashedPen(const QColor& color, double width, double on, double off) {
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt measures dashes in pen widths.
    pen.setDashPattern({on / width, off / width});
    pen.setDashOffset(0);
    return pen;
}

void paintButton(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color) {
    StageStyle::paintBlurredRoundedRect(painter, rect, 6, 5, QColor::fromRgbF(0, 0, 0, 0.33f));
    QPainterPath shape;
    shape.addRoundedRect(rect, 6, 6);
    painter.fillPath(shape, color);
    QFont font = StageStyle::headlineFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

GeometryEditorOverlay::GeometryEditorOverlay(OutputWindowManager& windowManager, QObject* parent)
    : QObject(parent), windowManager_(windowManager), resetAnimation_(windowManager) {
    for (Corner corner : GeometryEditing::allCorners) {
        // Each corner has its own animation, so one glow can fade out while another fades in. The
        // overlay is the parent and deletes them.
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(hoverDurationMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, corner](const QVariant& value) {
                    hoverGlow_[indexOf(corner)] = value.toDouble();
                    Q_EMIT changed();
                });
        hoverAnimations_[indexOf(corner)] = animation;
    }
}

// Stacks title, text, divider and two buttons, and centres the result in `size`. The panel is 320
// wide, or as wide as the area if that is narrower.
GeometryEditorOverlay::PanelLayout GeometryEditorOverlay::layout(const QSizeF& size) const {
    const double width = std::min(panelMaxWidth, size.width());
    const double inner = width - 2 * panelPadding;
    const double titleHeight = QFontMetricsF(StageStyle::monospacedFont(20, QFont::Black)).height();
    const double textHeight = QFontMetricsF(StageStyle::calloutFont()).height();
    // Five rows have four gaps between them. With a title of 24, text of 16 and buttons of 40, the
    // height is 48 + 24 + 16 + 1 + 80 + 80 = 249.
    const double height =
        2 * panelPadding + titleHeight + textHeight + 1 + 2 * buttonHeight() + 4 * panelSpacing;
    PanelLayout result;
    result.panel = QRectF((size.width() - width) / 2, (size.height() - height) / 2, width, height);
    // Only three gaps lie above the first button. With the same heights it starts at 24 + 24 + 16
    // + 1 + 60 = 125 and the second at 185, which ends at 225 and leaves the bottom padding of 24.
    const double buttonsTop =
        result.panel.top() + panelPadding + titleHeight + textHeight + 1 + 3 * panelSpacing;
    result.reset = QRectF(result.panel.left() + panelPadding, buttonsTop, inner, buttonHeight());
    result.done = result.reset.translated(0, buttonHeight() + panelSpacing);
    return result;
}

QRectF GeometryEditorOverlay::resetButtonRect(const QSizeF& size) const {
    return layout(size).reset;
}

QRectF GeometryEditorOverlay::doneButtonRect(const QSizeF& size) const {
    return layout(size).done;
}

void GeometryEditorOverlay::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0, 0, 0, 0.6f));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashedPen(StageStyle::accent, 2, 10, 5));
    painter.drawPath(GeometryEditing::quadOutlinePath(windowManager_.corners(), size));
    paintPanel(painter, layout(size));
    // Handles are painted after the panel, so one dragged over it stays visible; mousePress()
    // gives them the same precedence.
    for (Corner corner : GeometryEditing::allCorners)
        paintHandle(painter, corner, size);
    painter.restore();
}

// Takes the panel and buttons from the layout but works out the title, text and divider rows
// itself. Those rows use the same fonts, padding and spacing as layout(), so a change in one place
// needs the same change in the other or the rows will run into the buttons.
void GeometryEditorOverlay::paintPanel(QPainter& painter, const PanelLayout& layout) const {
    const QRectF panel = layout.panel;
    StageStyle::paintBlurredRoundedRect(painter, panel.translated(0, 10), panelRadius, 20,
                                        QColor::fromRgbF(0, 0, 0, 0.5f));
    QPainterPath shape;
    shape.addRoundedRect(panel, panelRadius, panelRadius);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.9f));
    QColor outline = StageStyle::accent;
    outline.setAlphaF(0.5f);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);

    QFont titleFont = StageStyle::monospacedFont(20, QFont::Black);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const QRectF titleRow(panel.left(), panel.top() + panelPadding, panel.width(), titleHeight);
    painter.setFont(titleFont);
    painter.setPen(StageStyle::accent);
    painter.drawText(titleRow, Qt::AlignCenter, QStringLiteral("GEOMETRY EDIT"));

    const double textHeight = QFontMetricsF(StageStyle::calloutFont()).height();
    const QRectF textRow(panel.left(), titleRow.bottom() + panelSpacing, panel.width(), textHeight);
    painter.setFont(StageStyle::calloutFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.8f));
    painter.drawText(textRow, Qt::AlignCenter, QStringLiteral("Drag corners to align projection."));

    const double dividerY = textRow.bottom() + panelSpacing;
    painter.fillRect(
        QRectF(panel.left() + panelPadding, dividerY, panel.width() - 2 * panelPadding, 1),
        StageStyle::white35);
    paintButton(painter, layout.reset, QStringLiteral("↺  RESET"), StageStyle::red);
    paintButton(painter, layout.done, QStringLiteral("✓  DONE"), StageStyle::green);
}

void GeometryEditorOverlay::paintHandle(QPainter& painter, Corner corner,
                                        const QSizeF& size) const {
    const QPointF centre = GeometryEditing::handleCentre(windowManager_.corners(), corner, size);
    const QColor color = GeometryEditing::cornerColor(corner);
    const double glow = hoverGlow_[indexOf(corner)];
    // The glow fills the whole area that reacts to the pointer, which is separate from the dot's
    // diameter. Its alpha follows the hover animation up to 0.5.
    if (glow > 0) {
        QColor glowColor = color;
        glowColor.setAlphaF(float(0.5 * glow));
        const double r = handleHitDiameter / 2;
        StageStyle::paintBlurredRoundedRect(
            painter, QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), r, 5, glowColor);
    }
    const double r = handleDotDiameter / 2;
    const QRectF dot(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    StageStyle::paintBlurredRoundedRect(painter, dot, r, 4, QColor::fromRgbF(0, 0, 0, 0.33f));
    painter.setBrush(color);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(dot);
    // Removes the fill again, so the painter is back to the empty brush that paint() set.
    painter.setBrush(Qt::NoBrush);
}

// Handles are tested before the buttons, so a corner lying over the panel can still be grabbed. A
// button is only remembered here and acts on release. The result is true even when nothing was
// hit.
bool GeometryEditorOverlay::mousePress(const QPointF& location, const QSizeF& size) {
    pressedButton_ = QRectF();
    const PanelLayout panel = layout(size);
    if (drag_.press(windowManager_.corners(), size, location, handleHitDiameter)) {
        // A reset still running would go on writing its own corners and pull the handle away from
        // the pointer.
        resetAnimation_.stop();
    } else if (panel.reset.contains(location)) {
        pressedButton_ = panel.reset;
    } else if (panel.done.contains(location)) {
        pressedButton_ = panel.done;
    }
    return true;
}

void GeometryEditorOverlay::mouseMove(const QPointF& location, const QSizeF& size) {
    // While a handle is held the hover states stay as they were, even when the pointer passes over
    // other handles or has not yet gone far enough to drag.
    if (drag_.isHolding()) {
        if (const auto corners = drag_.move(windowManager_.corners(), size, location))
            windowManager_.setCorners(*corners);
        return;
    }
    for (Corner corner : GeometryEditing::allCorners) {
        const QPointF centre =
            GeometryEditing::handleCentre(windowManager_.corners(), corner, size);
        setHovering(corner, QLineF(centre, location).length() <= handleHitDiameter / 2);
    }
}

void GeometryEditorOverlay::mouseRelease(const QPointF& location, const QSizeF& size) {
    drag_.release();
    // The pressed rectangle is copied and cleared first, so no path out of here leaves a button
    // pressed.
    const QRectF pressed = pressedButton_;
    pressedButton_ = QRectF();
    // A null rectangle means that the press hit no button. Sliding off a button before letting go
    // cancels the click.
    if (pressed.isNull() || !pressed.contains(location))
        return;
    if (pressed == layout(size).reset)
        resetCorners();
    else
        done();
}

void GeometryEditorOverlay::resetCorners() {
    resetAnimation_.animateTo(QuadCorners::identity(), CornerAnimation::criticalSpringDurationMs,
                              CornerAnimation::criticalSpring());
}

void GeometryEditorOverlay::done() {
    // Drags were written to the window manager as they happened, so there is nothing left to
    // apply; only the mode is switched off.
    windowManager_.setIsGeometryEditing(false);
}

double GeometryEditorOverlay::hoverGlow(Corner corner) const {
    return hoverGlow_[indexOf(corner)];
}

bool GeometryEditorOverlay::isHovering(Corner corner) const {
    return isHovering_[indexOf(corner)];
}

void GeometryEditorOverlay::setHovering(Corner corner, bool isHovering) {
    const size_t i = indexOf(corner);
    // mouseMove() calls this for every corner on every move; without this test the animation would
    // restart each time and hardly get anywhere.
    if (isHovering_[i] == isHovering)
        return;
    isHovering_[i] = isHovering;
    QVariantAnimation* animation = hoverAnimations_[i];
    animation->stop();
    // Starting from the present glow avoids a jump when the pointer turns back midway: leaving at
    // 0.4 fades from 0.4 to 0, over the full duration.
    animation->setStartValue(hoverGlow_[i]);
    animation->setEndValue(isHovering ? 1.0 : 0.0);
    animation->start();
}
