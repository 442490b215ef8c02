#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cmath>

// One video file to be played by a player: its path, its status as the player opens it, and
// the playback wishes that go with it (sound on or off, how far to read ahead).
// Lives on the main thread; the two wishes may be read from any thread.
class MediaItem : public QObject {
    Q_OBJECT
public:
    enum class Status { Unknown, ReadyToPlay, Failed };

    explicit MediaItem(const QString& path, QObject* parent = nullptr);

    QString path() const { return path_; }
    Status status() const { return status_; }
    // Why the item failed, for the performer; empty unless failed.
    QString errorText() const { return errorText_; }
    // Length in seconds; NaN until known (and when the file does not say).
    double duration() const { return duration_; }
    // The video track's nominal frame rate; 0 until known or when the file names none.
    double nominalFrameRate() const { return nominalFrameRate_; }
    bool hasAudio() const { return hasAudio_; }

    // How many seconds of the file the player should read ahead of playback.
    void setPreferredForwardBufferDuration(double seconds) { forwardBufferDuration_ = seconds; }
    double preferredForwardBufferDuration() const { return forwardBufferDuration_; }
    // Whether the item's sound is heard (off: silent, still in step).
    void setAudioEnabled(bool isEnabled) { isAudioEnabled_ = isEnabled; }
    bool isAudioEnabled() const { return isAudioEnabled_; }

    // Set by the player that opens the item.
    void markReady(double duration, double nominalFrameRate, bool hasAudio);
    void markFailed(const QString& errorText);

Q_SIGNALS:
    void statusChanged();

private:
    const QString path_;
    Status status_ = Status::Unknown;
    QString errorText_;
    double duration_ = std::nan("");
    double nominalFrameRate_ = 0;
    bool hasAudio_ = false;
    std::atomic<double> forwardBufferDuration_{2.0};
    std::atomic<bool> isAudioEnabled_{true};
};
