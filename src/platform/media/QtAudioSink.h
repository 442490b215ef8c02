#pragma once

#include "platform/media/AudioSink.h"

#include <QAudioDevice>
#include <QObject>

#include <memory>

class QThread;
class QAudioSink;
class PullDevice;

// The sound output through Qt Multimedia's QAudioSink, running on a thread of its own so that
// sound never waits for the main thread.
class QtAudioSink final : public AudioSink {
public:
    // The sink for the output device with this id (empty: the default output); null when the
    // machine has no such output.
    static std::unique_ptr<AudioSink> create(const QByteArray& deviceId);
    ~QtAudioSink() override;

    bool start(Pull pull) override;
    void stop() override;

private:
    explicit QtAudioSink(const QAudioDevice& device);

    QAudioDevice device_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> context_; // the thread's object, to run work there
    QAudioSink* sink_ = nullptr;       // lives on thread_
    PullDevice* pullDevice_ = nullptr; // lives on thread_
};
