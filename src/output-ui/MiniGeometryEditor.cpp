/*
 * Paints a small corner editor and turns pointer input into corner changes on the window manager,
 * which holds the only copy of the corners. A press picks a handle or remembers a button, moves
 * feed the drag, and the release ends the drag or triggers the button. Reset and confirm can also
 * be reached through two actions with shortcuts. Each corner change comes back as the window
 * manager's signal and is passed on as changed(). Painting and hit testing compute their positions
 * from the same size, so callers must pass the same area to both.
 */
#include "output-ui/MiniGeometryEditor.h"

#include "output-ui/OutputWindowManager.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QPainter>

using GeometryEditing::Corner;

namespace {

// The default animation of the platform the look comes from.
constexpr int resetDurationMs = 350;

// The half-pixel inset keeps the 1 px outline, which is centred on the ellipse's edge, inside the
// given rectangle.
void paintRoundButton(QPainter& painter, const QRectF& rect, const QString& symbol,
                      const QColor& fill, const QColor& outline) {
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1));
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(StageStyle::systemFont(12, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, symbol);
}

} // namespace

MiniGeometryEditor::MiniGeometryEditor(OutputWindowManager& windowManager, QObject* parent)
    : QObject(parent), windowManager_(windowManager), resetAnimation_(windowManager) {
    resetAction_ = new QAction(tr("Reset Geometry (Ctrl+Shift+R)"), this);
    resetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    confirmAction_ = new QAction(tr("Confirm & Close Editor (Ctrl + Enter)"), this);
    confirmAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(resetAction_, &QAction::triggered, this, &MiniGeometryEditor::resetCorners);
    connect(confirmAction_, &QAction::triggered, this, &MiniGeometryEditor::confirm);
    // The actions are enabled only during editing, so their shortcuts cannot reset the corners or
    // close anything at other times. The direct call below sets the initial state, before any
    // signal has come.
    const auto followEditing = [this] {
        resetAction_->setEnabled(windowManager_.isGeometryEditing());
        confirmAction_->setEnabled(windowManager_.isGeometryEditing());
    };
    connect(&windowManager_, &OutputWindowManager::isGeometryEditingChanged, this, followEditing);
    followEditing();
    connect(&windowManager_, &OutputWindowManager::cornersChanged, this,
            &MiniGeometryEditor::changed);
}

// Centres the pair as one row: with diameter d and spacing s it is 2d + s wide and starts half of
// that left of the middle. The confirm button is this rectangle moved right by d + s.
QRectF MiniGeometryEditor::resetButtonRect(const QSizeF& size) const {
    const double rowWidth = 2 * buttonDiameter + buttonSpacing;
    return QRectF(size.width() / 2 - rowWidth / 2, size.height() / 2 - buttonDiameter / 2,
                  buttonDiameter, buttonDiameter);
}

QRectF MiniGeometryEditor::confirmButtonRect(const QSizeF& size) const {
    return resetButtonRect(size).translated(buttonDiameter + buttonSpacing, 0);
}

QString MiniGeometryEditor::toolTipAt(const QPointF& location, const QSizeF& size) const {
    if (resetButtonRect(size).contains(location))
        return resetAction_->text();
    if (confirmButtonRect(size).contains(location))
        return confirmAction_->text();
    return {};
}

void MiniGeometryEditor::resetCorners() {
    resetAnimation_.animateTo(QuadCorners::identity(), resetDurationMs,
                              StageStyle::easeInOut(resetDurationMs).curve);
}

// Has no corners to apply, because drags and resets write theirs to the window manager as they
// happen.
void MiniGeometryEditor::confirm() {
    windowManager_.setIsGeometryEditing(false);
}

void MiniGeometryEditor::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0, 0, 0, 0.3f));
    QPen outline(StageStyle::accent, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths are multiples of the pen width, here 1, so this means 4 on and 2 off.
    outline.setDashPattern({4, 2});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GeometryEditing::quadOutlinePath(windowManager_.corners(), size));
    for (Corner corner : GeometryEditing::allCorners) {
        const QPointF centre =
            GeometryEditing::handleCentre(windowManager_.corners(), corner, size);
        const double r = handleDotDiameter / 2;
        const QRectF dot(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
        // Drawn before the dot so that the blurred shadow lies beneath it.
        StageStyle::paintBlurredRoundedRect(painter, dot, r, 2, QColor::fromRgbF(0, 0, 0, 0.33f));
        painter.setBrush(GeometryEditing::cornerColor(corner));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(dot);
    }
    paintRoundButton(painter, resetButtonRect(size), QStringLiteral("↺"),
                     QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f), StageStyle::white35);
    paintRoundButton(painter, confirmButtonRect(size), QStringLiteral("✓"), StageStyle::green,
                     StageStyle::white55);
    painter.restore();
}

bool MiniGeometryEditor::mousePress(const QPointF& location, const QSizeF& size) {
    // Forgets any earlier button. Handles are tested first, so a handle lying over a button wins
    // the press, and grabbing one stops a running reset that would otherwise keep moving the
    // corners against the drag.
    pressedButton_ = QRectF();
    if (drag_.press(windowManager_.corners(), size, location, handleHitDiameter))
        resetAnimation_.stop();
    else if (resetButtonRect(size).contains(location))
        pressedButton_ = resetButtonRect(size);
    else if (confirmButtonRect(size).contains(location))
        pressedButton_ = confirmButtonRect(size);
    // Presses that hit nothing are taken as well.
    return true;
}

void MiniGeometryEditor::mouseMove(const QPointF& location, const QSizeF& size) {
    // An empty result from the drag leaves the corners untouched.
    if (const auto corners = drag_.move(windowManager_.corners(), size, location))
        windowManager_.setCorners(*corners);
}

void MiniGeometryEditor::mouseRelease(const QPointF& location, const QSizeF& size) {
    drag_.release();
    // Copied before clearing, so the press is used up whatever happens next. A button acts only if
    // the release is still inside it; a null rectangle means the press was on a handle or the
    // backdrop.
    const QRectF pressed = pressedButton_;
    pressedButton_ = QRectF();
    if (pressed.isNull() || !pressed.contains(location))
        return;
    if (pressed == resetButtonRect(size))
        resetCorners();
    else
        confirm();
}
