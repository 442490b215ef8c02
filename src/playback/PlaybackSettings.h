#pragma once

#include <QObject>
#include <QString>

#include <optional>

class UserDefaults;

// The playback choices the performer sets once per venue, each kept under its own key in the
// settings store: arming, blackout confirmation, the idle image's wait, crossfade, optimised
// copies on import, the global stop note, the stop fade and the projector's latency offset.
//
// Read once at construction, which writes nothing back. Afterwards every setter assigns,
// notifies through the property's own signal (also for an unchanged value) and writes its key at
// once; the fields are the truth and the store only follows them. Main thread.
class PlaybackSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool autoArmNext READ autoArmNext WRITE setAutoArmNext NOTIFY autoArmNextChanged)
    Q_PROPERTY(bool confirmBlackout READ confirmBlackout WRITE setConfirmBlackout NOTIFY
                   confirmBlackoutChanged)
    Q_PROPERTY(bool showFallbackAfterFirstPlay READ showFallbackAfterFirstPlay WRITE
                   setShowFallbackAfterFirstPlay NOTIFY showFallbackAfterFirstPlayChanged)
    Q_PROPERTY(bool isCrossfadeEnabled READ isCrossfadeEnabled WRITE setIsCrossfadeEnabled NOTIFY
                   isCrossfadeEnabledChanged)
    Q_PROPERTY(double crossfadeDuration READ crossfadeDuration WRITE setCrossfadeDuration NOTIFY
                   crossfadeDurationChanged)
    Q_PROPERTY(bool optimizeOnImport READ optimizeOnImport WRITE setOptimizeOnImport NOTIFY
                   optimizeOnImportChanged)
    Q_PROPERTY(double stopFadeOutDuration READ stopFadeOutDuration WRITE setStopFadeOutDuration
                   NOTIFY stopFadeOutDurationChanged)
    Q_PROPERTY(double videoLatencyOffset READ videoLatencyOffset WRITE setVideoLatencyOffset NOTIFY
                   videoLatencyOffsetChanged)

public:
    explicit PlaybackSettings(UserDefaults& defaults, QObject* parent = nullptr);

    bool autoArmNext() const { return autoArmNext_; }
    void setAutoArmNext(bool isOn);
    bool confirmBlackout() const { return confirmBlackout_; }
    void setConfirmBlackout(bool isOn);
    bool showFallbackAfterFirstPlay() const { return showFallbackAfterFirstPlay_; }
    void setShowFallbackAfterFirstPlay(bool isOn);
    bool isCrossfadeEnabled() const { return isCrossfadeEnabled_; }
    void setIsCrossfadeEnabled(bool isOn);
    double crossfadeDuration() const { return crossfadeDuration_; } // milliseconds
    void setCrossfadeDuration(double milliseconds);
    bool optimizeOnImport() const { return optimizeOnImport_; }
    void setOptimizeOnImport(bool isOn);
    // None removes the stored key.
    std::optional<int> globalStopNote() const { return globalStopNote_; }
    void setGlobalStopNote(std::optional<int> note);
    double stopFadeOutDuration() const { return stopFadeOutDuration_; } // milliseconds
    void setStopFadeOutDuration(double milliseconds);
    double videoLatencyOffset() const { return videoLatencyOffset_; } // seconds
    void setVideoLatencyOffset(double seconds);

Q_SIGNALS:
    void autoArmNextChanged();
    void confirmBlackoutChanged();
    void showFallbackAfterFirstPlayChanged();
    void isCrossfadeEnabledChanged();
    void crossfadeDurationChanged();
    void optimizeOnImportChanged();
    void globalStopNoteChanged();
    void stopFadeOutDurationChanged();
    void videoLatencyOffsetChanged();

private:
    // Assigns the field, notifies, then writes the value under its key.
    template <class T>
    void assignStored(T& field, T value, const QString& key, void (PlaybackSettings::*notify)());

    UserDefaults& defaults_;
    bool autoArmNext_ = false;
    bool confirmBlackout_ = true;
    bool showFallbackAfterFirstPlay_ = false;
    bool isCrossfadeEnabled_ = false;
    double crossfadeDuration_ = 500;
    bool optimizeOnImport_ = true;
    std::optional<int> globalStopNote_;
    double stopFadeOutDuration_ = 200;
    double videoLatencyOffset_ = 0;
};
