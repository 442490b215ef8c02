/*
 * Posts a notification when its action is triggered, so the menu needs no link to whatever answers
 * it; the action belongs to this object.
 */
#include "app/ToolsCommands.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QAction>

ToolsCommands::ToolsCommands(QObject* parent) : QObject(parent) {
    projectorLatency_ = new QAction(tr("Projector Latency…"), this);
    projectorLatency_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    connect(projectorLatency_, &QAction::triggered, this, [] {
        NotificationCenter::defaultCenter().post(NotificationName::showLatencyMeasurement);
    });
}
