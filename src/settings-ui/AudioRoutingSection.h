#pragma once

#include <QGroupBox>

class AudioOutput;
class QAbstractButton;
class QComboBox;
class QLabel;
class QSlider;

// "Audio Routing": where the songs' sound plays, mute and volume. While muted the volume row is
// dimmed but stays usable.
class AudioRoutingSection : public QGroupBox {
    Q_OBJECT

public:
    // The slider's steps over the volume's 0…1.
    static constexpr int volumeSteps = 1000;

    explicit AudioRoutingSection(AudioOutput& audio, QWidget* parent = nullptr);

    QComboBox* devicePicker() const { return devices_; }
    QAbstractButton* muteSwitch() const { return mute_; }
    QSlider* volumeSlider() const { return volume_; }
    QLabel* volumeText() const { return volumeText_; }
    // The volume row's opacity: 0.6 while muted, else 1.
    double volumeRowOpacity() const;

private:
    void showDevices();
    void showVolume();

    AudioOutput& audio_;
    QComboBox* devices_;
    QAbstractButton* mute_;
    QWidget* volumeRow_;
    QSlider* volume_;
    QLabel* volumeText_;
};
