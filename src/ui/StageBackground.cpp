/*
 * Repaints its whole rectangle; the opaque attribute makes Qt skip erasing, so no pixel may be
 * left unpainted.
 */
#include "ui/StageBackground.h"

#include "ui/StageStyle.h"

#include <QPainter>

StageBackground::StageBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StageBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StageStyle::paintBackground(painter, rect());
}
