/*
 * Plays sound by letting a QAudioSink pull from a device that passes each request on to the
 * caller's callback. The sink and that device are created, run and deleted on a thread of their
 * own. start() and stop() send their work there through a context object and block until it is
 * done, so neither may be called from that thread.
 */
#include "platform/media/QtAudioSink.h"

#include "platform/Log.h"
#include "platform/media/AudioBuffer.h"

#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

// The device QAudioSink pulls from: hands each request to the player's callback.
class PullDevice final : public QIODevice {
public:
    PullDevice(AudioSink::Pull pull, QAudioSink* sink) : pull_(std::move(pull)), sink_(sink) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        constexpr qint64 frameBytes = AudioBuffer::channels * sizeof(float);
        // Only whole frames are handed out: at 8 bytes a frame, a request for 4100 bytes gives 512
        // frames, or 4096 bytes.
        const qint64 frames = maxSize / frameBytes;
        const qint64 queuedBytes = sink_->bufferSize() - sink_->bytesFree();
        // The sound already queued plays before these samples, so its length is their delay: 9600
        // bytes are 1200 frames, or 0.025 s at 48 kHz.
        const double latency =
            double(std::max<qint64>(queuedBytes, 0)) / frameBytes / AudioBuffer::sampleRate;
        pull_(reinterpret_cast<float*>(data), int(frames), latency);
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 bytesAvailable() const override { return 1 << 16; }
    bool isSequential() const override { return true; }

private:
    AudioSink::Pull pull_;
    QAudioSink* sink_;
};

std::unique_ptr<AudioSink> QtAudioSink::create(const QByteArray& deviceId) {
    // The default output stays chosen when no output has the id asked for; null comes back only
    // when there is no default either.
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!deviceId.isEmpty())
        for (const QAudioDevice& output : QMediaDevices::audioOutputs())
            if (output.id() == deviceId)
                device = output;
    if (device.isNull())
        return nullptr;
    return std::unique_ptr<AudioSink>(new QtAudioSink(device));
}

QtAudioSink::QtAudioSink(const QAudioDevice& device) : device_(device) {}

QtAudioSink::~QtAudioSink() {
    stop();
}

bool QtAudioSink::start(Pull pull) {
    QAudioFormat format;
    format.setSampleRate(AudioBuffer::sampleRate);
    format.setChannelCount(AudioBuffer::channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device_.isFormatSupported(format)) {
        qCWarning(Log::playback()) << "[MediaPlayer] Audio output" << device_.description()
                                   << "does not take 48 kHz float stereo; playing without sound";
        return false;
    }
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("Audio output"));
    context_ = std::make_unique<QObject>();
    context_->moveToThread(thread_.get());
    thread_->start();
    bool isStarted = false;
    // Blocking lets the lambda use this function's locals by reference, and isStarted is set by
    // the time the call returns.
    QMetaObject::invokeMethod(
        context_.get(),
        [&] {
            sink_ = new QAudioSink(device_, format);
            sink_->setBufferSize(AudioBuffer::sampleRate / 20 * AudioBuffer::channels *
                                 int(sizeof(float))); // 50 ms
            pullDevice_ = new PullDevice(std::move(pull), sink_);
            pullDevice_->open(QIODevice::ReadOnly);
            sink_->start(pullDevice_);
            isStarted = sink_->error() == QAudio::NoError;
        },
        Qt::BlockingQueuedConnection);
    // Also removes the sink, the device and the thread made before the failure.
    if (!isStarted)
        stop();
    return isStarted;
}

void QtAudioSink::stop() {
    // Makes a repeated stop harmless, such as the destructor's after an explicit one.
    if (!thread_)
        return;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            if (sink_)
                sink_->stop();
            // The sink goes before the device it pulls from.
            delete sink_;
            delete pullDevice_;
            sink_ = nullptr;
            pullDevice_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    // The thread has ended before context_, which belongs to it, is deleted from here.
    thread_->quit();
    thread_->wait();
    thread_.reset();
    context_.reset();
}
