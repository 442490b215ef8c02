#pragma once

#include "platform/AudioInputCapture.h"

#include <functional>
#include <memory>
#include <optional>

class AudioSampleSink;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// One connection to the PulseAudio sound server, with the thread its events run on, and at most
// one recording from one of its sources. Every question to the server waits for its answer at
// most a few seconds, so a server that hangs never holds the caller. Made and asked on the main
// thread; the recording's samples and its loss are handed over on the connection's thread.
class PulseAudioRecording {
public:
    // A source of the server, as it describes it.
    struct Source {
        QString name;        // the server's name of it, its identifier
        QString description; // as people read it ("Monitor of …" for an output's monitor)
        int channels = 0;
        int sampleRate = 0;
    };

    // Connected, or null with the reason in `error`.
    static std::unique_ptr<PulseAudioRecording> connect(QString& error);
    // Stops the recording (its handler is not called any more once this returns) and hangs up.
    ~PulseAudioRecording();

    // Every source of the server, monitors included, in the server's order.
    std::optional<QList<Source>> sources(QString& error);
    // Records the source of that name (the server's default source for an empty name) as
    // interleaved 32-bit floats in its own channels and rate; the source, or none with the
    // reason. `lost` is called, once, on the connection's thread when the recording stops without
    // being asked to (the source went away, the server quit).
    std::optional<Source> record(const QString& name, AudioInputCapture::SamplesHandler handler,
                                 std::function<void()> lost, QString& error);

private:
    PulseAudioRecording();
    bool connectToServer(QString& error);
    // With the lock held: waits until `done` holds, the connection fails or the server took too
    // long to answer; whether it holds.
    bool waitFor(const std::function<bool()>& done);
    QString serverError() const;
    void readSamples();
    void streamStateChanged();
    void contextStateChanged();
    void loseOnce();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::unique_ptr<AudioSampleSink> sink_;
    std::function<void()> lost_;
    bool isRecording_ = false;
};
