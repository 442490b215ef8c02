/*
 * Sinks share the test's Record: starting one makes it current, and stopping or destroying it
 * clears that entry.
 */
#include "support/FakeAudioSink.h"

AudioSinkFactory FakeAudioSink::factory(Record& record) {
    return [&record](const QByteArray& deviceId) -> std::unique_ptr<AudioSink> {
        record.openedDeviceIds.push_back(deviceId);
        return std::unique_ptr<AudioSink>(new FakeAudioSink(record));
    };
}

FakeAudioSink::~FakeAudioSink() {
    stop();
}

bool FakeAudioSink::start(Pull pull) {
    pull_ = std::move(pull);
    record_.current = this;
    return true;
}

void FakeAudioSink::stop() {
    pull_ = nullptr;
    // Another sink may have started since; its entry must stay.
    if (record_.current == this)
        record_.current = nullptr;
}

std::vector<float> FakeAudioSink::pull(int frames, double latency) {
    // Samples that the player does not write keep -9.
    std::vector<float> samples(size_t(frames) * 2, -9.0f);
    if (pull_)
        pull_(samples.data(), frames, latency);
    return samples;
}
