/*
 * Adapts PulseAudioRecording to the AudioInputCapture interface, with errors returned as text
 * beside an empty optional. A running capture is owned through recording_, while listing devices
 * uses a short-lived connection of its own. A generation number ties each loss notice to the
 * capture that sent it.
 */
#include "platform/PulseAudioInputCapture.h"

#include "platform/PulseAudioRecording.h"

PulseAudioInputCapture::PulseAudioInputCapture(QObject* parent) : AudioInputCapture(parent) {}

PulseAudioInputCapture::~PulseAudioInputCapture() {
    stop();
}

AudioInputCapture::DeviceList PulseAudioInputCapture::devices() const {
    QString error;
    const std::unique_ptr<PulseAudioRecording> server = PulseAudioRecording::connect(error);
    if (!server)
        return {std::nullopt, QStringLiteral("No sound server: %1").arg(error)};
    const std::optional<QList<PulseAudioRecording::Source>> sources = server->sources(error);
    if (!sources)
        return {std::nullopt, error};
    QList<Device> devices;
    for (const PulseAudioRecording::Source& source : *sources)
        devices.append({source.name, source.description, source.channels});
    return {devices, {}};
}

AudioInputCapture::Started PulseAudioInputCapture::start(const QString& deviceID,
                                                         SamplesHandler handler) {
    stop();
    // If stop has just made this 5, the new capture is 6. A notice queued by it is ignored once a
    // later stop has moved the number to 7.
    const int generation = ++generation_;
    QString error;
    std::unique_ptr<PulseAudioRecording> recording = PulseAudioRecording::connect(error);
    if (!recording)
        return {std::nullopt, QStringLiteral("No sound server: %1").arg(error)};
    // Told on the connection's thread; heard on the main thread, unless stopped since.
    const auto tellLost = [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { lost(generation); });
    };
    const std::optional<PulseAudioRecording::Source> source =
        recording->record(deviceID, std::move(handler), tellLost, error);
    if (!source)
        return {std::nullopt, error};
    // Kept only once recording has begun; on the failure paths above, the local pointer closes the
    // connection and nothing is left running.
    recording_ = std::move(recording);
    return {Format{double(source->sampleRate), source->channels}, {}};
}

void PulseAudioInputCapture::stop() {
    ++generation_;
    recording_.reset();
}

void PulseAudioInputCapture::lost(int generation) {
    if (generation == generation_)
        Q_EMIT configurationChanged();
}
