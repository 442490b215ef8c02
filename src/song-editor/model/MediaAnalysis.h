#pragma once

#include "audio/BeatDetector.h"
#include "platform/BackgroundWork.h"
#include "platform/CancellableTask.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class TempoGrid;
class ThumbnailStripProvider;
class TimelineViewport;
class WaveformProvider;
struct Song;

// What the editor reads of a video song's file, on pool threads: its length (the timeline is 60 s
// until then, and stays so for a generator song), then its thumbnails and its sound's waveform,
// whose resolution follows the timeline's zoom, and from the sound the tempo. A tempo the editor
// detects by itself is taken only when it is confident and the song has none; the detect button
// takes any. A confident tempo switches snapping on with the beats grid.
class MediaAnalysis : public QObject {
    Q_OBJECT

public:
    static constexpr double defaultSongDuration = 60;
    // A detected tempo this confident switches snapping on with the beats grid.
    static constexpr double confidentTempo = 0.4;
    static constexpr double zoomResolutionDelaySeconds = 0.1;

    // A plain video song starts reading its length at once.
    MediaAnalysis(const Song& song, TempoGrid& tempo, const TimelineViewport& viewport,
                  QObject* parent = nullptr);
    ~MediaAnalysis() override;

    // Timeline length in seconds: a video's duration once read, else 60.
    double songDuration() const { return songDuration_; }
    WaveformProvider& waveformProvider() const { return *waveformProvider_; }
    ThumbnailStripProvider& thumbnailProvider() const { return *thumbnailProvider_; }

    // Of the last tempo detection, 0…1; 0 after one that found nothing.
    const std::optional<double>& beatDetectionConfidence() const { return beatConfidence_; }
    bool isDetectingBPM() const { return isDetectingBPM_; }
    // Detects the tempo from the waveform's signal (the toolbar's button).
    void runBeatDetection();
    // What a detection found: the tempo and its confidence (0 when none was found).
    void adoptDetectedTempo(const std::optional<BeatDetectionResult>& result, bool isAutomatic);
    // The waveform's bucket count for a zoom: one bucket per two points of timeline, at least
    // 100, and never more than the longest song read has samples.
    static qint64 waveformBucketCount(double zoomLevel, double songDuration);

    // Stops every reading; nothing arrives afterwards. Safe to call more than once.
    void cancel();

Q_SIGNALS:
    void songDurationChanged();
    void beatDetectionConfidenceChanged();
    void isDetectingBPMChanged();

private:
    void setSongDuration(double seconds);
    void setBeatDetectionConfidence(std::optional<double> confidence);
    void setIsDetectingBPM(bool isDetecting);
    void loadDuration();
    void requestWaveformResolution();
    void waveformSignalArrived();
    void detectTempo(bool isAutomatic);

    TempoGrid& tempo_;
    const TimelineViewport& viewport_;
    QUrl songURL_;
    std::optional<QByteArray> songBookmarkData_;
    double songDuration_ = defaultSongDuration;
    std::optional<double> beatConfidence_;
    bool isDetectingBPM_ = false;
    std::unique_ptr<WaveformProvider> waveformProvider_;
    std::unique_ptr<ThumbnailStripProvider> thumbnailProvider_;
    CancellableTask zoomResolutionTask_;
    std::optional<CancelToken> durationToken_;
};
