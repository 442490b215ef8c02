/*
 * Turns the band's press, move and release into a sideways translation. Each report is measured
 * from the press and not from the previous move, which is the form PreviewPaneWidth::dragged()
 * takes together with the width at the start of the drag.
 */
#include "song-editor/preview/PreviewDivider.h"

#include "song-editor/preview/PreviewPaneWidth.h"
#include "ui/StageStyle.h"

#include <QPainter>

#include <cmath>

PreviewDivider::PreviewDivider(QWidget* parent) : DraggableBand(parent) {
    setObjectName(QStringLiteral("PreviewDivider"));
    setColumnOpen(true);
    connect(this, &DraggableBand::pressed, this, [this](QPointF windowPosition) {
        pressX_ = windowPosition.x();
        isDragging_ = false;
    });
    connect(this, &DraggableBand::moved, this, &PreviewDivider::follow);
    connect(this, &DraggableBand::released, this, &PreviewDivider::finish);
}

void PreviewDivider::setColumnOpen(bool isOpen) {
    setFixedWidth(PreviewPaneWidth::dividerWidth(isOpen));
    if (isOpen)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void PreviewDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), StageStyle::surfaceStroke);
}

void PreviewDivider::follow(QPointF windowPosition) {
    const double translation = windowPosition.x() - pressX_;
    // The threshold holds only until the drag has begun; after that small translations are
    // reported too, so the pointer can return to 0.
    if (!isDragging_ && std::abs(translation) < 1)
        return;
    isDragging_ = true;
    Q_EMIT dragged(translation);
}

void PreviewDivider::finish() {
    // A press released without a drag emits nothing.
    if (isDragging_)
        Q_EMIT dragFinished();
    isDragging_ = false;
}
