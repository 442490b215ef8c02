#pragma once

#include "output/OutputDisplay.h"

#include <QList>
#include <QObject>

// The displays connected now, the main display first; tells when a display comes or goes.
class DisplayList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<OutputDisplay> displays() const = 0;

Q_SIGNALS:
    void displaysChanged();
};
