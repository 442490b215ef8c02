#pragma once

#include "output-ui/CornerAnimation.h"
#include "output-ui/GeometryEditing.h"

#include <QObject>
#include <QRectF>

class OutputWindowManager;
class QAction;
class QPainter;

// The compact geometry editor over the main window's live preview while geometry editing is on:
// the area dimmed, the outline and the four corner handles in small, and two round buttons in
// the middle, reset (Ctrl+Shift+R) and confirm (Ctrl+Return). It edits the same corners as the
// full-screen editor, every drag step. The preview paints it into its picture (a GL surface
// that widgets cannot cover), hands it the pointer and adds its two actions to its window for
// their shortcuts. Main thread.
class MiniGeometryEditor : public QObject {
    Q_OBJECT

public:
    static constexpr double handleHitDiameter = 44;
    static constexpr double handleDotDiameter = 14;
    static constexpr double buttonDiameter = 12 + 2 * 8;
    static constexpr double buttonSpacing = 12;

    explicit MiniGeometryEditor(OutputWindowManager& windowManager, QObject* parent = nullptr);

    void paint(QPainter& painter, const QSizeF& size) const;

    // Pointer input in the editor's area of `size`. It takes every press: the dimmed area
    // swallows what no handle or button takes.
    bool mousePress(const QPointF& location, const QSizeF& size);
    void mouseMove(const QPointF& location, const QSizeF& size);
    void mouseRelease(const QPointF& location, const QSizeF& size);

    // The two buttons, for an area of `size`.
    QRectF resetButtonRect(const QSizeF& size) const;
    QRectF confirmButtonRect(const QSizeF& size) const;
    // The help text of the button under the pointer; empty elsewhere.
    QString toolTipAt(const QPointF& location, const QSizeF& size) const;

    // Reset and confirm, with their shortcuts; enabled while geometry editing is on.
    QAction* resetAction() const { return resetAction_; }
    QAction* confirmAction() const { return confirmAction_; }

    // Back to the identity with the default animation.
    void resetCorners();
    // Closes both editors.
    void confirm();

Q_SIGNALS:
    // Something it shows changed: repaint.
    void changed();

private:
    OutputWindowManager& windowManager_;
    CornerAnimation resetAnimation_;
    GeometryEditing::CornerDrag drag_;
    QRectF pressedButton_;
    QAction* resetAction_;
    QAction* confirmAction_;
};
