/*
 * Records from a Qt audio source on a dedicated thread, while the public calls and the emitted
 * signals stay on the object's own thread. Starting and stopping send work to the capture thread
 * and block until it is done, so the source and its sink are created, used and deleted there. Loss
 * is noticed in two ways, by an error of the source and by the device leaving the system's list.
 */
#include "platform/QtAudioInputCapture.h"

#include "platform/AudioSampleSink.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

QAudioDevice inputDevice(const QString& deviceID) {
    if (deviceID.isEmpty())
        return QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == deviceID.toUtf8())
            return input;
    // An unknown identifier gives a null device, which start() turns into an error.
    return {};
}

} // namespace

QtAudioInputCapture::QtAudioInputCapture(QObject* parent)
    : AudioInputCapture(parent), mediaDevices_(new QMediaDevices(this)),
      threadContext_(new QObject) {
    // The context object has no parent, since Qt does not move an object with a parent to another
    // thread; the destructor deletes it by hand.
    thread_.setObjectName(QStringLiteral("Audio capture"));
    threadContext_->moveToThread(&thread_);
    connect(mediaDevices_, &QMediaDevices::audioInputsChanged, this,
            &QtAudioInputCapture::inputsChanged);
}

QtAudioInputCapture::~QtAudioInputCapture() {
    // Stopping needs the thread's event loop, so it comes before quit(). The context is deleted
    // once the thread has ended.
    stop();
    thread_.quit();
    thread_.wait();
    delete threadContext_;
}

// An input's channels are those of its own format, which the capture opens it with: the most
// channels the sound server would mix it up to (32 for every PulseAudio source) are not the
// input's.
QList<AudioInputCapture::Device> QtAudioInputCapture::devices() const {
    QList<Device> devices;
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        devices.append({QString::fromUtf8(input.id()), input.description(),
                        input.preferredFormat().channelCount()});
    return devices;
}

AudioInputCapture::Started QtAudioInputCapture::start(const QString& deviceID,
                                                      SamplesHandler handler) {
    stop();
    const QAudioDevice device = inputDevice(deviceID);
    if (device.isNull())
        return {std::nullopt, QStringLiteral("No such audio input: %1").arg(deviceID)};
    QAudioFormat format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Float);
    const Format delivered{double(format.sampleRate()), format.channelCount()};
    // News of a loss carries this number. If this capture is 2, the next stop() makes it 3, and a
    // late report for 2 is dropped in lost().
    const int generation = ++generation_;
    QAudio::Error error = QAudio::NoError;
    onCaptureThread([&] {
        source_ = new QAudioSource(device, format);
        sink_ = new AudioSampleSink(delivered, std::move(handler));
        // A source that stops with an error has lost its device.
        connect(source_, &QAudioSource::stateChanged, threadContext_, [this, generation] {
            // Called on the capture thread, so the report is queued to this object's thread.
            if (source_ && source_->error() != QAudio::NoError)
                QMetaObject::invokeMethod(this, [this, generation] { lost(generation); });
        });
        source_->start(sink_);
        error = source_->error();
    });
    if (error != QAudio::NoError) {
        // Also raises the generation, so a loss queued by the failed start is ignored.
        stop();
        return {std::nullopt,
                QStringLiteral("The audio input did not open (error %1)").arg(int(error))};
    }
    runningDeviceID_ = device.id();
    return {delivered, {}};
}

void QtAudioInputCapture::stop() {
    ++generation_;
    runningDeviceID_.clear();
    if (!source_)
        return;
    onCaptureThread([this] {
        // The source writes into the sink, so it is stopped and deleted first.
        source_->stop();
        delete source_;
        source_ = nullptr;
        delete sink_;
        sink_ = nullptr;
    });
}

// The caller blocks until the work is done, which lets the work capture locals by reference.
// Calling it from the capture thread would deadlock.
void QtAudioInputCapture::onCaptureThread(const std::function<void()>& work) {
    thread_.start(); // nothing when it runs already
    QMetaObject::invokeMethod(threadContext_, work, Qt::BlockingQueuedConnection);
}

void QtAudioInputCapture::lost(int generation) {
    if (generation == generation_)
        Q_EMIT configurationChanged();
}

// A device that went away while it recorded stops the capture's delivery.
void QtAudioInputCapture::inputsChanged() {
    if (runningDeviceID_.isEmpty())
        return;
    for (const QAudioDevice& input : QMediaDevices::audioInputs())
        if (input.id() == runningDeviceID_)
            return;
    Q_EMIT configurationChanged();
}
