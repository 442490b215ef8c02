#pragma once

#include <QGroupBox>

class PlaybackSettings;
class QAbstractButton;

// "Video Optimization": whether videos added to the setlist are converted for live playback.
class VideoOptimizationSection : public QGroupBox {
    Q_OBJECT

public:
    explicit VideoOptimizationSection(PlaybackSettings& settings, QWidget* parent = nullptr);

    QAbstractButton* optimizeSwitch() const { return optimize_; }

private:
    QAbstractButton* optimize_;
};
