#pragma once

#include "platform/media/AudioSink.h"

#include <QByteArray>

#include <memory>
#include <vector>

// Stands in for the sound hardware: a test pulls samples by hand, as a sound device would,
// and sees what the player handed over. Make one per player with factory().
class FakeAudioSink final : public AudioSink {
public:
    struct Record {
        std::vector<QByteArray> openedDeviceIds; // the device id of every sink made
        FakeAudioSink* current = nullptr;        // the running sink, if any
    };

    // A factory that makes fake sinks and notes them in `record` (which outlives the player).
    static AudioSinkFactory factory(Record& record);

    ~FakeAudioSink() override;
    bool start(Pull pull) override;
    void stop() override;

    // Pulls `frames` stereo frames, as the device would now, with the given output latency.
    std::vector<float> pull(int frames, double latency = 0);

private:
    explicit FakeAudioSink(Record& record) : record_(record) {}

    Record& record_;
    Pull pull_;
};
