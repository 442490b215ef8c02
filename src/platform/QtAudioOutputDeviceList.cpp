/*
 * Asks Qt for the outputs afresh at each call and passes on its change signal, so no list is kept
 * here; the channel count is the maximum a device reports, not its preferred format's.
 */
#include "platform/QtAudioOutputDeviceList.h"

#include <QAudioDevice>
#include <QMediaDevices>

QtAudioOutputDeviceList::QtAudioOutputDeviceList(QObject* parent)
    : AudioOutputDeviceList(parent), mediaDevices_(new QMediaDevices(this)) {
    connect(mediaDevices_, &QMediaDevices::audioOutputsChanged, this,
            &AudioOutputDeviceList::devicesChanged);
}

QList<AudioOutputDeviceList::Device> QtAudioOutputDeviceList::devices() const {
    QList<Device> devices;
    for (const QAudioDevice& output : QMediaDevices::audioOutputs())
        devices.append(
            {QString::fromUtf8(output.id()), output.description(), output.maximumChannelCount()});
    return devices;
}
