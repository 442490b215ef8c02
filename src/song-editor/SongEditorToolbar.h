#pragma once

#include <QPointer>
#include <QWidget>

class GridModePicker;
class PreviewVolumeControl;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class SongEditorViewModel;
class TempoControls;

// The bar across the top of the Choreography tab: add an event, delete the selected one; the
// transport (rewind, play or pause, follow the playhead, the playhead's time); the preview's
// volume (for a song with a sound track); fit the song in view and the zoom slider; the tempo,
// snapping to its beats and the grid's mode; revert and save. It keeps no state: every control
// shows a property of the model and every action calls the model.
class SongEditorToolbar : public QWidget {
    Q_OBJECT

public:
    explicit SongEditorToolbar(SongEditorViewModel& model, QWidget* parent = nullptr);

    QToolButton* addEventButton() const { return addEventButton_; }
    QToolButton* deleteButton() const { return deleteButton_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QToolButton* fitButton() const { return fitButton_; }
    QSlider* zoomSlider() const { return zoomSlider_; }
    // Present for a video song only.
    PreviewVolumeControl* volumeControl() const { return volumeControl_; }
    TempoControls* tempoControls() const { return tempoControls_; }
    QCheckBox* snapCheckBox() const { return snapCheckBox_; }
    GridModePicker* gridModePicker() const { return gridModePicker_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLayout();
    void connectActions();
    void observeModel();
    void showSelection();
    void showTransport();
    void showTime();
    void showZoom();
    void showSnapping();
    void showUnsavedChanges();

    QPointer<SongEditorViewModel> model_;
    QToolButton* addEventButton_;
    QToolButton* deleteButton_;
    QToolButton* rewindButton_;
    QToolButton* playButton_;
    QToolButton* followButton_;
    QLabel* timeLabel_;
    QToolButton* fitButton_;
    QSlider* zoomSlider_;
    PreviewVolumeControl* volumeControl_ = nullptr;
    TempoControls* tempoControls_;
    QCheckBox* snapCheckBox_;
    GridModePicker* gridModePicker_;
    QPushButton* revertButton_;
    QPushButton* saveButton_;
};
