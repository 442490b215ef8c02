#pragma once

#include <QScrollArea>

#include "settings-ui/IdleImageChoice.h"

class FileDialogs;
class PlaybackSettings;
class QAbstractButton;
class QLabel;
class StageState;
class SymbolLabel;
class UserDefaults;

// The "Stage" tab: the idle image shown while no song plays (its preview, select and clear),
// whether it waits for the first playback, and where that wait stands now.
class StageAppearanceTab : public QScrollArea {
    Q_OBJECT

public:
    static constexpr QSize previewSize{140, 92};

    StageAppearanceTab(StageState& stage, PlaybackSettings& settings, UserDefaults& defaults,
                       FileDialogs& dialogs, QWidget* parent = nullptr);

    QLabel* preview() const { return preview_; }
    SymbolLabel* imageStatus() const { return imageStatus_; }
    QAbstractButton* clearButton() const { return clear_; }
    QAbstractButton* selectButton() const { return select_; }
    QAbstractButton* waitSwitch() const { return waitSwitch_; }
    QWidget* stateRow() const { return stateRow_; }
    SymbolLabel* playState() const { return playState_; }
    QAbstractButton* resetButton() const { return reset_; }

private:
    void selectImage();
    void showImage();
    void showWait();

    StageState& stage_;
    PlaybackSettings& settings_;
    FileDialogs& dialogs_;
    IdleImageChoice choice_;
    QLabel* preview_;
    SymbolLabel* imageStatus_;
    QAbstractButton* clear_;
    QAbstractButton* select_;
    QAbstractButton* waitSwitch_;
    QWidget* stateRow_;
    SymbolLabel* playState_;
    QAbstractButton* reset_;
};
