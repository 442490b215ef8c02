#pragma once

#include "platform/AudioInputCapture.h"

#include <QByteArray>
#include <QIODevice>

// The device a sound source writes its recording into: it hands every complete frame of 32-bit
// float samples to the handler, keeping a frame that arrives in pieces until it is whole.
// Write-only; runs on the capture thread.
class AudioSampleSink final : public QIODevice {
public:
    AudioSampleSink(const AudioInputCapture::Format& format,
                    AudioInputCapture::SamplesHandler handler);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    AudioInputCapture::Format format_;
    qsizetype frameBytes_;
    AudioInputCapture::SamplesHandler handler_;
    QByteArray pending_;
};
