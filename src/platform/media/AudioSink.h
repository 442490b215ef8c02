#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// A sound output device that pulls interleaved float stereo samples at 48 kHz from a callback
// on a thread of its own. This is the edge to the sound hardware: tests put a stand-in here.
class AudioSink {
public:
    // Fills `frames` frames at `out`. `latency` is how long, in seconds, samples written now
    // take to reach the loudspeaker.
    using Pull = std::function<void(float* out, int frames, double latency)>;

    virtual ~AudioSink() = default;
    // Starts pulling; false when the device cannot play.
    virtual bool start(Pull pull) = 0;
    // Stops pulling; when it returns, the callback runs no more.
    virtual void stop() = 0;
};

// Makes the sink of an output device by its id (empty: the system's default output); null
// when there is no such output (a machine without sound hardware).
using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>(const QByteArray& deviceId)>;
