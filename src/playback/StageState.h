#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class PlaybackSettings;
class UserDefaults;

// What the stage shows besides the decks: the idle image while nothing plays, whether a song
// has played since launch (the idle image may wait for that), and whether the latency stopwatch
// is up. Main thread.
class StageState : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QImage fallbackImage READ fallbackImage WRITE setFallbackImage NOTIFY fallbackImageChanged)
    Q_PROPERTY(bool hasPlayedAtLeastOnce READ hasPlayedAtLeastOnce WRITE setHasPlayedAtLeastOnce
                   NOTIFY hasPlayedAtLeastOnceChanged)
    Q_PROPERTY(bool isLatencyMeasuring READ isLatencyMeasuring WRITE setIsLatencyMeasuring NOTIFY
                   isLatencyMeasuringChanged)

public:
    // The settings key of the idle image's bookmark; the stage settings write it.
    static const QString fallbackBookmarkKey;
    // Larger than any still picture a stage would show; its pixels are bounded by Qt's own limit.
    static constexpr qint64 largestIdleImageFile = 256LL * 1024 * 1024;

    // Loads the idle image from its stored bookmark.
    StageState(UserDefaults& defaults, const PlaybackSettings& settings, QObject* parent = nullptr);

    // The idle image shown while nothing plays; null when there is none.
    const QImage& fallbackImage() const { return fallbackImage_; }
    void setFallbackImage(const QImage& image);
    bool hasPlayedAtLeastOnce() const { return hasPlayedAtLeastOnce_; }
    void setHasPlayedAtLeastOnce(bool hasPlayed);
    bool isLatencyMeasuring() const { return isLatencyMeasuring_; }
    void setIsLatencyMeasuring(bool isMeasuring);
    // Whether the output draws the idle image: there is one, and it is not held back until the
    // first play of the session.
    bool showsFallbackImage() const;

Q_SIGNALS:
    void fallbackImageChanged();
    void hasPlayedAtLeastOnceChanged();
    void isLatencyMeasuringChanged();

private:
    // Silent when there is no bookmark or the image cannot be read.
    void loadFallbackImage(UserDefaults& defaults);

    const PlaybackSettings& settings_;
    QImage fallbackImage_;
    bool hasPlayedAtLeastOnce_ = false;
    bool isLatencyMeasuring_ = false;
};
