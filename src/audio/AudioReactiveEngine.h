#pragma once

#include "audio/AudioBandLevels.h"
#include "audio/AudioLevelSource.h"
#include "audio/AudioMappings.h"
#include "platform/AudioInputCapture.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class EffectManager;
class LiveBandAnalyzer;
class UserDefaults;

// Listens to one live sound input: captures it (only after a start), reduces it to band levels
// off the main thread, publishes the newest levels on the main thread and drives the mapped
// effect parameters from them. It also keeps the performer's choice of input and channel (the
// input in the settings, under a key of its own; the system's default input is never changed),
// and restarts the capture shortly after that choice changes or the running input goes away.
// Main thread.
class AudioReactiveEngine : public QObject, public AudioLevelSource {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString startFailure READ startFailure NOTIFY startFailureChanged)
    Q_PROPERTY(QString selectedDeviceID READ selectedDeviceID WRITE setSelectedDeviceID NOTIFY
                   selectedDeviceIDChanged)
    Q_PROPERTY(int selectedChannelIndex READ selectedChannelIndex WRITE setSelectedChannelIndex
                   NOTIFY selectedChannelIndexChanged)
    Q_PROPERTY(float noiseGateThreshold READ noiseGateThreshold WRITE setNoiseGateThreshold NOTIFY
                   noiseGateThresholdChanged)

public:
    // Runs the work once, the given number of milliseconds from now, on the main thread.
    using Scheduler = std::function<void(int milliseconds, std::function<void()> work)>;
    static constexpr int deviceRestartMilliseconds = 300;
    static constexpr int defaultInputRestartMilliseconds = 100;
    static constexpr int configurationRestartMilliseconds = 500;
    static constexpr float defaultNoiseGate = 0.01f;

    // Inactive, with the stored choice of input and mappings; without a scheduler the restarts
    // run on the event loop's timers.
    AudioReactiveEngine(UserDefaults& store, AudioInputCapture& capture, Scheduler scheduler = {},
                        QObject* parent = nullptr);
    ~AudioReactiveEngine() override;

    bool isActive() const { return isActive_; }
    // Why the last start did not capture (no sound server, no such input, …); empty once a
    // start captures.
    QString startFailure() const { return startFailure_; }
    AudioBandLevels levels() const override { return levels_; }
    AudioMappings& mappings() { return mappings_; }

    QList<AudioInputCapture::Device> availableInputDevices() const { return devices_; }
    // Empty for the system's default input.
    QString selectedDeviceID() const { return selectedDeviceID_; }
    // Stored; a running capture starts again shortly on the new choice (also when unchanged).
    void setSelectedDeviceID(const QString& deviceID);
    int selectedChannelIndex() const { return selectedChannelIndex_; }
    void setSelectedChannelIndex(int index);
    float noiseGateThreshold() const { return noiseGate_; }
    void setNoiseGateThreshold(float threshold);
    // "System Default", the listed device's name, or "Unknown".
    QString selectedDeviceName() const;
    // The chosen channel's label, or "Default" for an input not listed or a choice beyond it.
    QString selectedChannelName() const;

    // Starts capturing from the chosen input, driving the effect manager's mapped parameters;
    // nothing while capturing.
    void startEffects(EffectManager& effects);
    // Stops capturing and cancels a pending restart; the levels go back to zero.
    void stopCapture();
    // Lists the inputs again; a chosen input that is gone falls back to the system's default.
    void refreshInputDevices();

Q_SIGNALS:
    void isActiveChanged();
    void startFailureChanged();
    void levelsChanged();
    void availableInputDevicesChanged();
    void selectedDeviceIDChanged();
    void selectedChannelIndexChanged();
    void noiseGateThresholdChanged();

private:
    void startEngine();
    void scheduleRestart();
    void captureLost();
    void publish(int run, const AudioBandLevels& levels);
    void setActive(bool isActive);
    void setStartFailure(const QString& reason);
    void setLevels(const AudioBandLevels& levels);
    const AudioInputCapture::Device* listedDevice() const;

    UserDefaults& store_;
    AudioInputCapture& capture_;
    Scheduler scheduler_;
    AudioMappings mappings_;
    QPointer<EffectManager> effects_;
    std::shared_ptr<LiveBandAnalyzer> analyzer_;
    QList<AudioInputCapture::Device> devices_;
    QString selectedDeviceID_;
    int selectedChannelIndex_ = 0;
    float noiseGate_ = defaultNoiseGate;
    bool isActive_ = false;
    QString startFailure_;
    AudioBandLevels levels_;
    // Counts the capture runs, so that levels of a stopped run are dropped.
    int run_ = 0;
    // Counts the restarts asked for, so that a stop cancels the one pending.
    int pendingRestart_ = 0;
};
