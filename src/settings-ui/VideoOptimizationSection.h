#pragma once

#include "settings-ui/OptimizedStorageServices.h"

#include <QGroupBox>

class OptimizedCopies;
class PlaybackSettings;
class QAbstractButton;
class QLabel;
class QPushButton;

// "Video Optimization": whether videos added to the setlist are converted for live playback,
// and the folder of the optimised copies: where it is, another one, showing it, the space the
// copies use and clearing them.
class VideoOptimizationSection : public QGroupBox {
    Q_OBJECT

public:
    VideoOptimizationSection(PlaybackSettings& settings, OptimizedCopies& copies,
                             OptimizedStorageServices services, QWidget* parent = nullptr);

    // Reads the folder and the space its copies use again.
    void refreshStorage();

    QAbstractButton* optimizeSwitch() const { return optimize_; }
    QLabel* folderPath() const { return path_; }
    QLabel* usedSpace() const { return used_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* clearButton() const { return clear_; }

private:
    void chooseFolder();
    void clearCopies();

    OptimizedCopies& copies_;
    OptimizedStorageServices services_;
    QAbstractButton* optimize_;
    QLabel* path_;
    QLabel* used_;
    QPushButton* change_;
    QPushButton* show_;
    QPushButton* clear_;
};
