#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The sound outputs the system offers, in the system's order, and news when devices come or
// go. Main thread; tests stand in a list of their own for the sound hardware.
class AudioOutputDeviceList : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString id;   // the device's unique identifier
        QString name; // empty when the system gives none
        int channelCount = 0;
    };

    using QObject::QObject;

    virtual QList<Device> devices() const = 0;

Q_SIGNALS:
    // A device was plugged in or out.
    void devicesChanged();
};
