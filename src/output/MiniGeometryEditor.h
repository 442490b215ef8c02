#pragma once

#include "output/CornerAnimation.h"
#include "output/GeometryEditing.h"

#include <QWidget>

class OutputWindowManager;
class QToolButton;

// The compact geometry editor laid over the main window's live preview while geometry editing is
// on: the outline and the four corner handles in small, a reset button (Ctrl+Shift+R) and a
// confirm button (Ctrl+Return). Edits the same corners as the full-screen editor, every drag
// step.
class MiniGeometryEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr double handleHitDiameter = 44;
    static constexpr double handleDotDiameter = 14;

    explicit MiniGeometryEditor(OutputWindowManager& windowManager, QWidget* parent = nullptr);

    QToolButton* resetButton() const { return resetButton_; }
    QToolButton* confirmButton() const { return confirmButton_; }

    // Back to the identity with the default animation.
    void resetCorners();
    // Closes both editors.
    void confirm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QToolButton* makeButton(const QString& symbol, const QColor& fill, const QColor& outline,
                            const QString& toolTip, const QKeySequence& shortcut);
    void placeButtons();

    OutputWindowManager& windowManager_;
    CornerAnimation resetAnimation_;
    GeometryEditing::CornerDrag drag_;
    QToolButton* resetButton_;
    QToolButton* confirmButton_;
};
