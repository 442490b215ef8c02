/*
 * Wraps one content widget in a painted surface; layout, painting and outside sizing take the same
 * shadow margins, so the content stays inside the drawn card.
 */
#include "ui/StageSurface.h"

#include "ui/StageStyle.h"

#include <QPainter>
#include <QVBoxLayout>

StageSurface::StageSurface(qreal cornerRadius, int padding, QWidget* content, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    const auto shadow = StageStyle::surfaceShadowMargins();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadow.left + padding, shadow.top + padding, shadow.right + padding,
                               shadow.bottom + padding);
    layout->setSpacing(0);
    // Adding content to the layout makes it a child of this widget, which then deletes it.
    layout->addWidget(content);
}

QRect StageSurface::surfaceRect() const {
    const auto shadow = StageStyle::surfaceShadowMargins();
    return rect().adjusted(shadow.left, shadow.top, -shadow.right, -shadow.bottom);
}

// With shadow margins of 14 on each side, a surface 300 wide needs a widget 328 wide.
int StageSurface::widthForSurfaceWidth(int surfaceWidth) {
    const auto shadow = StageStyle::surfaceShadowMargins();
    return surfaceWidth + shadow.left + shadow.right;
}

void StageSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StageStyle::paintSurface(painter, surfaceRect(), cornerRadius_);
}
