#pragma once

#include "output-ui/CornerAnimation.h"
#include "output-ui/GeometryEditing.h"

#include <QObject>
#include <QRectF>
#include <QVariantAnimation>

#include <array>

class OutputWindowManager;
class QPainter;

// The full-screen geometry editor over the output window: the output dimmed, the dashed outline
// of the corner quadrilateral, a centred panel with RESET and DONE, and four large corner
// handles with a hover glow. It edits the window manager's corners (every drag step) and closes
// through its editing flag. The output view paints it and hands it the pointer. Main thread.
class GeometryEditorOverlay : public QObject {
    Q_OBJECT

public:
    static constexpr double handleHitDiameter = 60;
    static constexpr double handleDotDiameter = 30;
    static constexpr int hoverDurationMs = 200;

    explicit GeometryEditorOverlay(OutputWindowManager& windowManager, QObject* parent = nullptr);

    void paint(QPainter& painter, const QSizeF& size) const;

    // Pointer input in the editor's area of `size`; true when the editor took it (it takes every
    // press: the dimmed backdrop swallows what no handle or button takes).
    bool mousePress(const QPointF& location, const QSizeF& size);
    void mouseMove(const QPointF& location, const QSizeF& size);
    void mouseRelease(const QPointF& location, const QSizeF& size);

    // The panel's buttons, for an area of `size`.
    QRectF resetButtonRect(const QSizeF& size) const;
    QRectF doneButtonRect(const QSizeF& size) const;

    // RESET: back to the identity along a critically damped spring.
    void resetCorners();
    // DONE: closes the editor at once.
    void done();

    // The hover glow's strength of a corner's handle, 0…1.
    double hoverGlow(GeometryEditing::Corner corner) const;
    bool isHovering(GeometryEditing::Corner corner) const;
    void setHovering(GeometryEditing::Corner corner, bool isHovering);

Q_SIGNALS:
    // Something it shows changed: repaint.
    void changed();

private:
    struct PanelLayout {
        QRectF panel;
        QRectF reset;
        QRectF done;
    };
    PanelLayout layout(const QSizeF& size) const;
    void paintPanel(QPainter& painter, const PanelLayout& layout) const;
    void paintHandle(QPainter& painter, GeometryEditing::Corner corner, const QSizeF& size) const;

    OutputWindowManager& windowManager_;
    CornerAnimation resetAnimation_;
    GeometryEditing::CornerDrag drag_;
    std::array<bool, 4> isHovering_{};
    std::array<double, 4> hoverGlow_{};
    std::array<QVariantAnimation*, 4> hoverAnimations_{};
    QRectF pressedButton_;
};
