#pragma once

#include "platform/AudioInputCapture.h"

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

private:
    SamplesHandler handler_;
};
