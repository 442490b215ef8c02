/*
 * Paints a dimmed overlay with the corner outline and handles, and turns mouse drags into new
 * corners. The window manager holds the corners and nothing is cached here: painting and dragging
 * read them afresh, and a change signal triggers the repaint. Drags and the reset animation both
 * work on those same corners, so taking a handle stops the animation first.
 */
#include "output/MiniGeometryEditor.h"

#include "output/OutputWindowManager.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using GeometryEditing::Corner;

namespace {

// Comes to 28 pixels; the corner radius and the centring of the buttons are derived from it.
constexpr int buttonSide = 12 + 2 * 8;
constexpr int buttonSpacing = 12;
// The default animation of the platform the look comes from.
constexpr int resetDurationMs = 350;

} // namespace

MiniGeometryEditor::MiniGeometryEditor(OutputWindowManager& windowManager, QWidget* parent)
    : QWidget(parent), windowManager_(windowManager), resetAnimation_(windowManager) {
    setAttribute(Qt::WA_TranslucentBackground);
    resetButton_ = makeButton(QStringLiteral("↺"), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f),
                              StageStyle::white35, QStringLiteral("Reset Geometry (Ctrl+Shift+R)"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    confirmButton_ = makeButton(QStringLiteral("✓"), StageStyle::green, StageStyle::white55,
                                QStringLiteral("Confirm & Close Editor (Ctrl + Enter)"),
                                QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(resetButton_, &QToolButton::clicked, this, &MiniGeometryEditor::resetCorners);
    connect(confirmButton_, &QToolButton::clicked, this, &MiniGeometryEditor::confirm);
    // Repaints for changes from any source, not just drags made in this widget.
    connect(&windowManager_, &OutputWindowManager::cornersChanged, this,
            qOverload<>(&QWidget::update));
}

QToolButton* MiniGeometryEditor::makeButton(const QString& symbol, const QColor& fill,
                                            const QColor& outline, const QString& toolTip,
                                            const QKeySequence& shortcut) {
    auto* button = new QToolButton(this);
    button->setText(symbol);
    button->setToolTip(toolTip);
    button->setShortcut(shortcut);
    button->setFixedSize(buttonSide, buttonSide);
    button->setFont(StageStyle::systemFont(12, QFont::Bold));
    // The two colours fill %1 and %2 in one call, then the radius fills %3. HexArgb keeps the
    // alpha of the translucent fills, and a radius of half the side, 14, makes the button round.
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1; border: 1px "
                                         "solid %2; border-radius: %3px; }")
                              .arg(fill.name(QColor::HexArgb), outline.name(QColor::HexArgb))
                              .arg(buttonSide / 2));
    return button;
}

void MiniGeometryEditor::resetCorners() {
    // The animation runs on after this returns, so the corners are not yet the identity when the
    // caller continues.
    resetAnimation_.animateTo(QuadCorners::identity(), resetDurationMs,
                              StageStyle::easeInOut(resetDurationMs).curve);
}

void MiniGeometryEditor::confirm() {
    // Only switches the editing mode off; the corners stay as they were last set.
    windowManager_.setIsGeometryEditing(false);
}

void MiniGeometryEditor::placeButtons() {
    const int rowWidth = 2 * buttonSide + buttonSpacing;
    // Centres the pair as one row of 28 + 12 + 28 = 68 pixels. In a 400 by 300 widget the reset
    // button lands at (166, 136) and the confirm button 40 pixels further right, at x = 206.
    const QPoint origin(width() / 2 - rowWidth / 2, height() / 2 - buttonSide / 2);
    resetButton_->move(origin);
    confirmButton_->move(origin + QPoint(buttonSide + buttonSpacing, 0));
}

void MiniGeometryEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the buttons, so they must be placed again whenever the size changes.
    placeButtons();
}

void MiniGeometryEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSizeF area = size();
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.3f));
    QPen outline(StageStyle::accent, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setDashPattern({4, 2});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GeometryEditing::quadOutlinePath(windowManager_.corners(), area));
    // Handles come after the outline so that they cover its corners. Each pass sets brush and pen
    // again after its shadow, which also replaces the dashed pen of the outline.
    for (Corner corner : GeometryEditing::allCorners) {
        const QPointF centre =
            GeometryEditing::handleCentre(windowManager_.corners(), corner, area);
        const double r = handleDotDiameter / 2;
        const QRectF dot(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
        StageStyle::paintBlurredRoundedRect(painter, dot, r, 2, QColor::fromRgbF(0, 0, 0, 0.33f));
        painter.setBrush(GeometryEditing::cornerColor(corner));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(dot);
    }
}

void MiniGeometryEditor::mousePressEvent(QMouseEvent* event) {
    // A running reset would go on moving the corners against the drag, so it ends once a press
    // takes hold of a handle. A press elsewhere lets it run.
    if (drag_.press(windowManager_.corners(), size(), event->position(), handleHitDiameter))
        resetAnimation_.stop();
    // The dimmed area takes every click, so nothing under the editor reacts to it.
    event->accept();
}

void MiniGeometryEditor::mouseMoveEvent(QMouseEvent* event) {
    // Without a result from the drag, the corners are left untouched.
    if (const auto corners = drag_.move(windowManager_.corners(), size(), event->position()))
        windowManager_.setCorners(*corners);
}

void MiniGeometryEditor::mouseReleaseEvent(QMouseEvent*) {
    drag_.release();
}
