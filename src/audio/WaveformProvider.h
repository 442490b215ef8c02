#pragma once

#include "audio/WaveformSample.h"
#include "platform/BackgroundWork.h"
#include "platform/CancellableTask.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

// The waveform of the song being edited: its sound track read once as a mono signal of 44,100
// samples a second (MonoSampleReader, on a pool thread) and reduced to rows of minimum/maximum
// buckets for the timeline, rebuilt whenever the editor asks for another bucket count. The whole
// signal stays in memory (4 bytes a sample) for the tempo detection. Main thread.
class WaveformProvider : public QObject {
    Q_OBJECT

public:
    // How long a resolution request waits for a later one before the buckets are rebuilt.
    static constexpr double resolutionDelaySeconds = 0.05;

    explicit WaveformProvider(QObject* parent = nullptr);
    // Cancels a running read; its result is dropped.
    ~WaveformProvider() override;

    // The buckets the timeline shows.
    const std::vector<WaveformSample>& samples() const { return samples_; }
    // From the start of a load until its signal is stored.
    bool isLoading() const { return isLoading_; }
    // The whole signal: null until the first load completes, empty when nothing could be read.
    std::shared_ptr<const std::vector<float>> rawSamples() const { return rawSamples_; }
    // The length given to the last load, in seconds.
    double duration() const { return duration_; }
    // A rebuild of the buckets is waiting for its delay.
    bool isResolutionPending() const { return resolutionTask_.isPending(); }

    // Reads the video file's sound track in the background. A bookmark, when it resolves,
    // names the file instead of the URL. A load still running is cancelled; its result is never
    // stored. When the signal arrives: rawSamples, isLoading false, and, for a signal that is not
    // empty, buckets of max(200, samples / 1000).
    void load(const QUrl& url, const std::optional<QByteArray>& bookmarkData, double duration);
    // Asks for `count` buckets 50 ms from now, replacing a request still waiting.
    void requestResolution(qint64 count);
    // Cancels the running read (isLoading stays as it is) and the waiting rebuild.
    void cancel();
    // Rebuilds the buckets from the signal now; nothing without a signal or for a count below 1.
    void downsample(qint64 count);

    // `count` buckets of the signal: N one-sample buckets when the signal has fewer samples,
    // else buckets of N / count samples, the remainder in none.
    static std::vector<WaveformSample> buckets(const std::vector<float>& signal, qint64 count);

Q_SIGNALS:
    void samplesChanged();
    void isLoadingChanged();
    void rawSamplesChanged();

private:
    void setIsLoading(bool isLoading);

    std::vector<WaveformSample> samples_;
    bool isLoading_ = false;
    std::shared_ptr<const std::vector<float>> rawSamples_;
    double duration_ = 0;
    std::optional<CancelToken> loadToken_;
    CancellableTask resolutionTask_;
};
