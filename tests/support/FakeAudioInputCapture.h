#pragma once

#include "platform/AudioInputCapture.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

// Stands in for the system's sound inputs: a test sets the inputs and what a start gives, then
// delivers samples from a thread of its own as a capture thread would, or loses the input.
class FakeAudioInputCapture final : public AudioInputCapture {
public:
    QList<Device> inputs;
    Format format{48000, 2};
    QString failure;     // a start fails with this reason when it is set
    QString listFailure; // the inputs cannot be listed, for this reason, when it is set
    QStringList openedDeviceIDs;

    DeviceList devices() const override {
        if (!listFailure.isEmpty())
            return {std::nullopt, listFailure};
        return {inputs, {}};
    }
    Started start(const QString& deviceID, SamplesHandler handler) override {
        stop();
        openedDeviceIDs << deviceID;
        if (!failure.isEmpty())
            return {std::nullopt, failure};
        handler_ = std::move(handler);
        return {format, {}};
    }
    void stop() override { handler_ = nullptr; }

    bool isRunning() const { return bool(handler_); }
    // Interleaved samples of the started format, handed over on another thread.
    void deliver(const std::vector<float>& samples) {
        if (!handler_)
            return;
        std::thread([&] {
            handler_(samples.data(), qsizetype(samples.size()) / format.channels, format);
        }).join();
    }
    void lose() { Q_EMIT configurationChanged(); }

    // A second of a loud 60 Hz tone in one of `channels` interleaved channels at 48 kHz (by
    // default the first of two, as the default format has them).
    static std::vector<float> bassTone(std::size_t channels = 2, std::size_t channel = 0) {
        std::vector<float> samples(48000 * channels, 0.0f);
        for (std::size_t n = 0; n < 48000; ++n)
            samples[channels * n + channel] =
                0.8f * float(std::sin(2 * std::numbers::pi * 60 * double(n) / 48000));
        return samples;
    }

private:
    SamplesHandler handler_;
};
