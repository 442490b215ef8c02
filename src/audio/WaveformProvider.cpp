/*
 * Loads a file's mono samples in the background and keeps them, so that the waveform can be
 * reduced to any number of buckets again without another read. Each bucket holds the lowest and
 * highest value of its stretch. A finished load makes a first reduction itself, and later requests
 * run after a short delay. The load token marks the read in progress; a new load, a cancel or the
 * destructor cancels it.
 */
#include "audio/WaveformProvider.h"

#include "platform/Bookmark.h"
#include "platform/media/MonoSampleReader.h"

#include <QPointer>

#include <algorithm>

WaveformProvider::WaveformProvider(QObject* parent) : QObject(parent) {}

WaveformProvider::~WaveformProvider() {
    if (loadToken_)
        loadToken_->cancel();
}

void WaveformProvider::load(const QUrl& url, const std::optional<QByteArray>& bookmarkData,
                            double duration) {
    duration_ = duration;
    // The earlier load is cancelled before its token is replaced, as its handler takes over the
    // signal only if it was not cancelled.
    if (loadToken_)
        loadToken_->cancel();
    setIsLoading(true);

    QUrl file = url;
    if (bookmarkData)
        if (const auto resolved = Bookmark::resolve(*bookmarkData))
            file = resolved->url; // a stale bookmark still names the file to read
    // Access starts before the background read and lasts until its handler runs. The handler keeps
    // its own copy of the file and of this flag, so it can end the access even when the provider
    // is gone.
    const bool hasAccess = Bookmark::startAccessing(file);
    loadToken_ = runInBackground<std::vector<float>>(
        [path = file.toLocalFile(), duration](const std::atomic<bool>& cancelled) {
            return MonoSampleReader::read(path, duration, cancelled);
        },
        [self = QPointer(this), file, hasAccess](std::vector<float> signal, bool isCancelled) {
            if (!isCancelled && self) {
                // The samples are in place before the signals go out, so a listener can already
                // ask for a resolution.
                self->rawSamples_ = std::make_shared<const std::vector<float>>(std::move(signal));
                self->loadToken_.reset();
                Q_EMIT self->rawSamplesChanged();
                self->setIsLoading(false);
                if (!self->rawSamples_->empty())
                    self->downsample(
                        std::max<qint64>(200, qint64(self->rawSamples_->size()) / 1000));
            }
            // Outside the check above, so that a cancelled load gives back its access as well.
            if (hasAccess)
                Bookmark::stopAccessing(file);
        });
}

void WaveformProvider::requestResolution(qint64 count) {
    // The count is applied to whatever samples are held when the delay ends, and downsample
    // ignores it if there are none.
    resolutionTask_.schedule(resolutionDelaySeconds, [this, count] { downsample(count); });
}

void WaveformProvider::cancel() {
    if (loadToken_)
        loadToken_->cancel();
    loadToken_.reset();
    resolutionTask_.cancel();
}

void WaveformProvider::downsample(qint64 count) {
    // With nothing to reduce, the last buckets stay and no signal is sent.
    if (!rawSamples_ || rawSamples_->empty() || count < 1)
        return;
    samples_ = buckets(*rawSamples_, count);
    Q_EMIT samplesChanged();
}

std::vector<WaveformSample> WaveformProvider::buckets(const std::vector<float>& signal,
                                                      qint64 count) {
    const auto total = qint64(signal.size());
    if (total == 0 || count < 1)
        return {};
    // Never more buckets than samples, so each bucket spans at least one: 50 samples asked for in
    // 200 buckets give 50 of one sample.
    const qint64 bucketCount = std::min(total, count);
    const qint64 size = total / bucketCount;
    std::vector<WaveformSample> result(size_t(bucketCount), WaveformSample{});
    for (qint64 bucket = 0; bucket < bucketCount; ++bucket) {
        WaveformSample& sample = result[size_t(bucket)];
        const auto begin = signal.begin() + bucket * size;
        for (auto it = begin; it != begin + size; ++it) {
            // Both ends begin at the values of a default WaveformSample and can only move outwards
            // from there.
            sample.min = std::min(sample.min, *it);
            sample.max = std::max(sample.max, *it);
        }
    }
    return result;
}

void WaveformProvider::setIsLoading(bool isLoading) {
    isLoading_ = isLoading;
    Q_EMIT isLoadingChanged();
}
