/*
 * Runs the capture and carries its levels from the capture thread to the main thread, where they
 * are published and then handed to the mappings to drive the effect parameters. Each start gets a
 * run number that travels with its levels, so that levels queued before a stop can be told apart
 * and ignored. A change of input or channel, or a lost input, stops the capture at once and starts
 * it again through the scheduler after a delay. The effect manager given at the first start is
 * remembered across stops, which is how those delayed starts find it.
 */
#include "audio/AudioReactiveEngine.h"

#include "audio/AudioChannelChoice.h"
#include "audio/LiveBandAnalyzer.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "render/EffectManager.h"

#include <QTimer>

namespace {

const QString inputDeviceKey = QStringLiteral("AudioReactiveEngine.inputDevice");

} // namespace

AudioReactiveEngine::AudioReactiveEngine(UserDefaults& store, AudioInputCapture& capture,
                                         Scheduler scheduler, QObject* parent)
    : QObject(parent), store_(store), capture_(capture), scheduler_(std::move(scheduler)),
      mappings_(store), selectedDeviceID_(store.stringValue(inputDeviceKey).value_or(QString())) {
    // With this object as the timer's context, the work is dropped if the engine is destroyed
    // before the time is up.
    if (!scheduler_)
        scheduler_ = [this](int milliseconds, std::function<void()> work) {
            QTimer::singleShot(milliseconds, this, std::move(work));
        };
    connect(&capture_, &AudioInputCapture::configurationChanged, this,
            &AudioReactiveEngine::captureLost);
    // A stored input that is not in the list is given up here already, and the empty choice
    // overwrites it in the settings. No restart follows, as nothing is active yet.
    refreshInputDevices();
}

// Once this returns, the capture thread hands nothing over any more.
AudioReactiveEngine::~AudioReactiveEngine() {
    capture_.stop();
}

void AudioReactiveEngine::setSelectedDeviceID(const QString& deviceID) {
    selectedDeviceID_ = deviceID;
    store_.setString(inputDeviceKey, deviceID);
    Q_EMIT selectedDeviceIDChanged();
    scheduleRestart();
}

void AudioReactiveEngine::setSelectedChannelIndex(int index) {
    selectedChannelIndex_ = index;
    Q_EMIT selectedChannelIndexChanged();
    scheduleRestart();
}

void AudioReactiveEngine::setNoiseGateThreshold(float threshold) {
    noiseGate_ = threshold;
    // An analyzer exists only during a run; otherwise the value waits in noiseGate_ for the next
    // start.
    if (analyzer_)
        analyzer_->setNoiseGate(threshold);
    Q_EMIT noiseGateThresholdChanged();
}

// The pointer leads into devices_ and is good only until the next refresh replaces that list.
const AudioInputCapture::Device* AudioReactiveEngine::listedDevice() const {
    for (const AudioInputCapture::Device& device : devices_)
        if (device.id == selectedDeviceID_)
            return &device;
    return nullptr;
}

QString AudioReactiveEngine::selectedDeviceName() const {
    if (selectedDeviceID_.isEmpty())
        return QStringLiteral("System Default");
    const AudioInputCapture::Device* device = listedDevice();
    return device ? device->name : QStringLiteral("Unknown");
}

QString AudioReactiveEngine::selectedChannelName() const {
    const AudioInputCapture::Device* device = listedDevice();
    if (!device)
        return QStringLiteral("Default");
    return AudioChannelChoice::labels(device->channelCount)
        .value(selectedChannelIndex_, QStringLiteral("Default"));
}

void AudioReactiveEngine::startEffects(EffectManager& effects) {
    if (isActive_)
        return;
    // Set before the engine starts and kept even if the start fails. It is a QPointer, so it turns
    // null when the manager is destroyed.
    effects_ = &effects;
    startEngine();
}

// The chosen channel of a listed input; the system's default input is read through its first.
void AudioReactiveEngine::startEngine() {
    // Taken before the capture starts, so that even the first block carries the number of this
    // run.
    const int run = ++run_;
    const AudioInputCapture::Device* device = listedDevice();
    const int channelCount = device ? device->channelCount : 0;
    // Shared with the capture callback below, which holds its own reference; dropping analyzer_
    // therefore cannot destroy an analyzer the callback still uses.
    analyzer_ = std::make_shared<LiveBandAnalyzer>(
        AudioChannelChoice::offsetForIndex(selectedChannelIndex_, channelCount, channelCount),
        noiseGate_);
    // On the capture thread: the analysis, then each block's levels to the main thread.
    const auto handOver = [this, run](const AudioBandLevels& levels) {
        // Called from the capture thread, this queues the work on the engine's own thread. The
        // levels are copied into it, since the reference ends with the call.
        QMetaObject::invokeMethod(this, [this, run, levels] { publish(run, levels); });
    };
    const AudioInputCapture::Started started =
        capture_.start(selectedDeviceID_,
                       [analyzer = analyzer_, handOver](const float* samples, qsizetype frames,
                                                        const AudioInputCapture::Format& format) {
                           analyzer->processBuffer({samples, frames, format.channels},
                                                   format.sampleRate, handOver);
                       });
    // After a failed start isActive_ is still false, so startEffects can be called again.
    if (!started.format) {
        analyzer_.reset();
        qCCritical(Log::audio()).noquote()
            << "[AudioReactiveEngine] Failed to start:" << started.error;
        setStartFailure(started.error);
        return;
    }
    setStartFailure({});
    setActive(true);
}

// The capture stops before the analyzer is let go. Raising run_ makes publish ignore levels that
// are already queued, so nothing overwrites the zero levels set at the end, and raising
// pendingRestart_ voids a restart waiting from scheduleRestart.
void AudioReactiveEngine::stopCapture() {
    capture_.stop();
    analyzer_.reset();
    ++run_;
    ++pendingRestart_;
    setActive(false);
    setLevels({});
}

// Stopping makes the engine inactive, so a second change during the delay returns at the first
// check and adds no restart. The one pending reads the choice only when it runs: a new input
// followed 50 ms later by a new channel gives a single start with both.
void AudioReactiveEngine::scheduleRestart() {
    if (!isActive_)
        return;
    stopCapture();
    if (!effects_)
        return;
    const int delay =
        selectedDeviceID_.isEmpty() ? defaultInputRestartMilliseconds : deviceRestartMilliseconds;
    // The count is copied after stopCapture raised it. If that made it 5, a further stop makes it
    // 6, the comparison fails and the work does nothing.
    scheduler_(delay, [engine = QPointer(this), restart = pendingRestart_] {
        if (engine && restart == engine->pendingRestart_ && engine->effects_)
            engine->startEffects(*engine->effects_);
    });
}

// The running input went away or failed: capture stops and starts again a moment later. A
// stop in between does not cancel that start.
void AudioReactiveEngine::captureLost() {
    if (!isActive_)
        return;
    qCInfo(Log::audio())
        << "[AudioReactiveEngine] Configuration change detected — restarting engine";
    stopCapture();
    scheduler_(configurationRestartMilliseconds, [engine = QPointer(this)] {
        if (engine && engine->effects_)
            engine->startEffects(*engine->effects_);
    });
}

// A list that cannot be read changes nothing.
void AudioReactiveEngine::refreshInputDevices() {
    AudioInputCapture::DeviceList listed = capture_.devices();
    if (!listed.devices) {
        qCCritical(Log::audio()).noquote()
            << "[AudioReactiveEngine] Failed to get device list:" << listed.error;
        return;
    }
    devices_ = std::move(*listed.devices);
    Q_EMIT availableInputDevicesChanged();
    // An empty choice means the default input, which needs no entry in the list.
    if (selectedDeviceID_.isEmpty() || listedDevice())
        return;
    // If a capture is running, the first call stops it and schedules the restart; the second then
    // only sets the channel, which that restart picks up.
    setSelectedDeviceID({});
    setSelectedChannelIndex(0);
}

// Levels of a run that was stopped since are dropped.
void AudioReactiveEngine::publish(int run, const AudioBandLevels& levels) {
    // The run number catches levels of an earlier run that arrive after a new one has started,
    // when isActive_ alone would let them through.
    if (run != run_ || !isActive_)
        return;
    setLevels(levels);
    if (effects_)
        mappings_.applyMappings(levels, *effects_);
}

void AudioReactiveEngine::setActive(bool isActive) {
    isActive_ = isActive;
    Q_EMIT isActiveChanged();
}

void AudioReactiveEngine::setStartFailure(const QString& reason) {
    startFailure_ = reason;
    Q_EMIT startFailureChanged();
}

void AudioReactiveEngine::setLevels(const AudioBandLevels& levels) {
    levels_ = levels;
    Q_EMIT levelsChanged();
}
