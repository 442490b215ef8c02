#pragma once

#include <QPointer>
#include <QWidget>

class QSlider;
class QToolButton;
class SongEditorViewModel;

// The preview's loudness in the song editor's toolbar: a speaker that mutes and unmutes (to 0.7)
// when clicked, and a slider over 0…1 that writes the volume as it moves.
class PreviewVolumeControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int sliderSteps = 100;

    explicit PreviewVolumeControl(SongEditorViewModel& model, QWidget* parent = nullptr);

    QToolButton* speakerButton() const { return speaker_; }
    QSlider* slider() const { return slider_; }

private:
    void showVolume();

    QPointer<SongEditorViewModel> model_;
    QToolButton* speaker_;
    QSlider* slider_;
};
