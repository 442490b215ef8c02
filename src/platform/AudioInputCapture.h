#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The live sound inputs the system offers, and the capture of one of them. A running capture
// hands its samples over on a thread of its own; everything else runs on the main thread. Tests
// stand in a capture of their own for the sound hardware.
class AudioInputCapture : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString id;   // the device's unique identifier
        QString name; // as the system names it
        int channelCount = 0;
        bool operator==(const Device&) const = default;
    };
    // What a running capture delivers: interleaved frames of 32-bit float samples.
    struct Format {
        double sampleRate = 0;
        int channels = 0;
    };
    struct DeviceList {
        std::optional<QList<Device>> devices; // absent when the system could not be asked
        QString error;                        // why it could not
    };
    struct Started {
        std::optional<Format> format; // absent when the capture could not start
        QString error;                // why it could not
    };
    // Called on the capture thread with `frames` interleaved frames of the started format; the
    // samples live for the call only.
    using SamplesHandler =
        std::function<void(const float* samples, qsizetype frames, const Format& format)>;

    using QObject::QObject;

    // The devices that can record, in the system's order.
    virtual DeviceList devices() const = 0;
    // Opens the device with this id (the system's default input when the id is empty) and starts
    // delivering; a capture that runs is stopped first. The system's own choice of default input
    // is never changed.
    virtual Started start(const QString& deviceID, SamplesHandler handler) = 0;
    // Stops delivering; once it returns, the handler is not called any more.
    virtual void stop() = 0;

Q_SIGNALS:
    // The running capture's device went away or failed: it delivers nothing more.
    void configurationChanged();
};
