/*
 * Collects written bytes and passes on whole frames, keeping the remainder for the next write.
 */
#include "platform/AudioSampleSink.h"

AudioSampleSink::AudioSampleSink(const AudioInputCapture::Format& format,
                                 AudioInputCapture::SamplesHandler handler)
    : format_(format), frameBytes_(qsizetype(sizeof(float)) * format.channels),
      handler_(std::move(handler)) {
    open(QIODevice::WriteOnly);
}

qint64 AudioSampleSink::writeData(const char* data, qint64 length) {
    pending_.append(data, qsizetype(length));
    // With two channels a frame is 8 bytes: 20 pending bytes give 2 frames, and 4 bytes stay.
    const qsizetype frames = pending_.size() / frameBytes_;
    if (frames > 0) {
        handler_(reinterpret_cast<const float*>(pending_.constData()), frames, format_);
        pending_.remove(0, frames * frameBytes_);
    }
    return length;
}
