#pragma once

#include <QGroupBox>

class PlaybackSettings;
class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QSlider;
class QLabel;

// "Playback Behavior": arming the next song, asking before a blackout, crossfades and their
// duration, the stop fade, and the video delay that makes up for the projector. Durations are
// taken on Return or when their field loses the focus, never below 0.
class PlaybackBehaviorSection : public QGroupBox {
    Q_OBJECT

public:
    // The delay slider's step and end, in milliseconds.
    static constexpr int delayStepMs = 10;
    static constexpr int delayMaximumMs = 1000;

    explicit PlaybackBehaviorSection(PlaybackSettings& settings, QWidget* parent = nullptr);

    QAbstractButton* autoArmSwitch() const { return autoArm_; }
    QAbstractButton* confirmBlackoutSwitch() const { return confirmBlackout_; }
    QAbstractButton* crossfadeSwitch() const { return crossfade_; }
    QWidget* crossfadeRow() const { return crossfadeRow_; }
    QLineEdit* crossfadeField() const { return crossfadeField_; }
    QLineEdit* stopFadeField() const { return stopFadeField_; }
    QSlider* delaySlider() const { return delay_; }
    QLabel* delayText() const { return delayText_; }
    QAbstractButton* delayResetButton() const { return delayReset_; }

private:
    QLineEdit* durationField(QBoxLayout* row, const QString& title, const QString& placeholder);
    void showDurations();
    void showDelay();

    PlaybackSettings& settings_;
    QAbstractButton* autoArm_;
    QAbstractButton* confirmBlackout_;
    QAbstractButton* crossfade_;
    QWidget* crossfadeRow_;
    QLineEdit* crossfadeField_ = nullptr;
    QLineEdit* stopFadeField_ = nullptr;
    QSlider* delay_;
    QLabel* delayText_;
    QAbstractButton* delayReset_ = nullptr;
};
