/*
 * Connects the card for output device, mute and volume to the audio output, which holds the actual
 * state. User actions call its setters; its change signals lead to showDevices and showVolume,
 * which read everything afresh. Both block the control they update, so a value being shown isn't
 * sent back as a new choice.
 */
#include "settings-ui/AudioRoutingSection.h"

#include "playback/AudioOutput.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "settings-ui/SettingsNumbers.h"
#include "ui/SwitchButton.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

AudioRoutingSection::AudioRoutingSection(AudioOutput& audio, QWidget* parent)
    : QGroupBox(tr("Audio Routing"), parent), audio_(audio), devices_(new QComboBox),
      mute_(new SwitchButton(tr("Mute"))), volumeRow_(new QWidget),
      volume_(new QSlider(Qt::Horizontal)), volumeText_(new QLabel) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    devices_->setToolTip(tr("Choose where the video audio track should be played."));
    SettingsLayout::titledRow(content, tr("Output Device"), devices_);

    QHBoxLayout* soundRow = SettingsLayout::row(content, 14);
    soundRow->addWidget(mute_);
    auto* volumeLine = new QHBoxLayout(volumeRow_);
    volumeLine->setContentsMargins(0, 0, 0, 0);
    volumeLine->setSpacing(8);
    volumeLine->addWidget(SettingsLayout::secondaryLabel(tr("Volume")));
    volume_->setRange(0, volumeSteps);
    volume_->setMaximumWidth(180);
    volumeLine->addWidget(volume_);
    volumeText_->setFixedWidth(50);
    volumeText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    volumeText_->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 55%);"));
    volumeLine->addWidget(volumeText_);
    // The effect must be in place before the first showVolume, which uses it without a null check.
    // The row owns it.
    volumeRow_->setGraphicsEffect(new QGraphicsOpacityEffect(volumeRow_));
    soundRow->addWidget(volumeRow_);
    soundRow->addStretch();

    auto* refresh = new QPushButton(tr("Refresh Devices"));
    content->addWidget(refresh, 0, Qt::AlignLeft);

    connect(devices_, &QComboBox::activated, &audio_, [this](int index) {
        audio_.setSelectedAudioDeviceID(devices_->itemData(index).toString());
    });
    connect(&audio_, &AudioOutput::audioOutputDevicesChanged, this,
            &AudioRoutingSection::showDevices);
    connect(&audio_, &AudioOutput::selectedAudioDeviceIDChanged, this,
            &AudioRoutingSection::showDevices);
    connect(refresh, &QPushButton::clicked, &audio_, &AudioOutput::refreshAudioOutputDevices);
    // The switch is bound to the muted state here; the separate isMutedChanged connection below
    // only updates the volume row's dimming.
    SettingsBindings::bindSwitch(mute_, audio_, &AudioOutput::isMuted, &AudioOutput::setIsMuted,
                                 &AudioOutput::isMutedChanged);
    // The cast to double prevents integer division, which would turn each step below 1000 into 0.
    // Step 250 gives a volume of 0.25.
    connect(volume_, &QSlider::valueChanged, &audio_,
            [this](int step) { audio_.setVolume(double(step) / volumeSteps); });
    connect(&audio_, &AudioOutput::volumeChanged, this, &AudioRoutingSection::showVolume);
    connect(&audio_, &AudioOutput::isMutedChanged, this, &AudioRoutingSection::showVolume);
    // Fills the controls for the first time, as the signals above only report later changes.
    showDevices();
    showVolume();
}

double AudioRoutingSection::volumeRowOpacity() const {
    // The static_cast relies on the constructor having installed an opacity effect; putting
    // another kind of effect on the row would break it.
    return static_cast<QGraphicsOpacityEffect*>(volumeRow_->graphicsEffect())->opacity();
}

void AudioRoutingSection::showDevices() {
    const QSignalBlocker quiet(devices_);
    devices_->clear();
    for (const AudioOutputDevice& device : audio_.audioOutputDevices())
        devices_->addItem(device.name, device.id);
    // When the selected id isn't among the devices, findData returns -1 and the picker shows no
    // selection.
    devices_->setCurrentIndex(devices_->findData(audio_.selectedAudioDeviceID()));
}

void AudioRoutingSection::showVolume() {
    {
        const QSignalBlocker quiet(volume_);
        // Rounds to the nearest step: a volume of 0.3337 gives step 334. Since the slider is
        // blocked, 0.334 isn't written back over the exact volume, and the text below still uses
        // the exact one.
        volume_->setValue(int(std::lround(audio_.volume() * volumeSteps)));
    }
    volumeText_->setText(SettingsNumbers::volumeText(audio_.volume()));
    static_cast<QGraphicsOpacityEffect*>(volumeRow_->graphicsEffect())
        ->setOpacity(audio_.isMuted() ? 0.6 : 1.0);
}
