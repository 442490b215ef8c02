/*
 * Turns mouse drags on the strip beside the preview column into signals. A left press stores the
 * pointer's x, each later move reports the whole distance from there, and the release ends the
 * drag.
 */
#include "editor/PreviewDivider.h"

#include "editor/PreviewPaneWidth.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

PreviewDivider::PreviewDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewDivider"));
    setColumnOpen(true);
}

void PreviewDivider::setColumnOpen(bool isOpen) {
    isColumnOpen_ = isOpen;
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

void PreviewDivider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    isPressed_ = true;
    isDragging_ = false;
    pressX_ = event->scenePosition().x();
}

void PreviewDivider::mouseMoveEvent(QMouseEvent* event) {
    if (!isPressed_)
        return;
    const double translation = event->scenePosition().x() - pressX_;
    // Movement below one point does not start a drag, so a plain click sends neither signal. Once
    // started, small distances count too: 3 and then back to 0 are both sent.
    if (!isDragging_ && std::abs(translation) < 1)
        return;
    isDragging_ = true;
    Q_EMIT dragged(translation);
}

void PreviewDivider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isPressed_)
        return;
    isPressed_ = false;
    if (isDragging_)
        Q_EMIT dragFinished();
    isDragging_ = false;
}
