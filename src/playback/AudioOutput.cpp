/*
 * Holds the current volume, mute and device choice and passes each change to the
 * AudioDeviceManager, which stores it and sets both decks. Construction loads the stored values,
 * hands over the deck players and then builds the device list. Later device changes arrive through
 * the event loop, rebuild the list and, when the chosen device is gone, restart the running decks
 * on the default output.
 */
#include "playback/AudioOutput.h"

#include "platform/AudioOutputDeviceList.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/PlaybackState.h"

#include <QCollator>

#include <algorithm>

// devices_ is declared before audioDeviceManager_, so it is set by the time *devices_ is read; the
// devices parameter is already moved from then.
AudioOutput::AudioOutput(UserDefaults& defaults, std::shared_ptr<AudioOutputDeviceList> devices,
                         const Decks& decks, const PlaybackState& state, EventLog& eventLog,
                         QObject* parent)
    : QObject(parent), devices_(std::move(devices)), state_(state), eventLog_(eventLog),
      audioDeviceManager_(defaults, *devices_),
      volume_(defaults.doubleValue(AudioDeviceManager::volumeKey).value_or(1.0)),
      isMuted_(defaults.boolForKey(AudioDeviceManager::isMutedKey)),
      selectedAudioDeviceID_(
          defaults.stringValue(AudioDeviceManager::outputDeviceKey).value_or(QString())) {
    // The audio choices are the only settings that construction writes back.
    audioDeviceManager_.setPlayers(decks.playerA(), decks.playerB());
    // Needs the players set: a stored device that is not connected is replaced by the empty id in
    // here, and the next line applies what remains.
    refreshAudioOutputDevices();
    audioDeviceManager_.setOutputDevice(selectedAudioDeviceID_);
    applyVolume();
    // The system tells of device changes on the main thread; each one is handled on its own.
    connect(devices_.get(), &AudioOutputDeviceList::devicesChanged, this,
            &AudioOutput::handleAudioDeviceLoss, Qt::QueuedConnection);
}

// Volume and mute are applied and stored together whenever either changes.
void AudioOutput::applyVolume() {
    audioDeviceManager_.setVolume(volume_, isMuted_);
}

// Same gain rule as AudioDeviceManager::setVolume, for one player and without storing; the two
// must agree.
void AudioOutput::applyPlayerVolume(MediaPlayer& player) const {
    player.setVolume(isMuted_ ? 0.0f : float(volume_));
}

void AudioOutput::setVolume(double volume) {
    volume_ = volume;
    Q_EMIT volumeChanged();
    applyVolume();
}

void AudioOutput::setIsMuted(bool isMuted) {
    isMuted_ = isMuted;
    Q_EMIT isMutedChanged();
    applyVolume();
}

void AudioOutput::setSelectedAudioDeviceID(const QString& deviceID) {
    selectedAudioDeviceID_ = deviceID;
    Q_EMIT selectedAudioDeviceIDChanged();
    audioDeviceManager_.setOutputDevice(selectedAudioDeviceID_);
}

void AudioOutput::refreshAudioOutputDevices() {
    QList<AudioOutputDevice> devices = audioDeviceManager_.listOutputDevices();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so devices with equal names, such as two called "Unknown Device", keep the system's
    // order.
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const AudioOutputDevice& a, const AudioOutputDevice& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    // Added after sorting, so it stays first whatever the other names are.
    devices.prepend({QString(), QStringLiteral("System Default")});
    audioOutputDevices_ = devices;
    Q_EMIT audioOutputDevicesChanged();
    const bool isSelectionGone =
        !selectedAudioDeviceID_.isEmpty() &&
        std::none_of(devices.cbegin(), devices.cend(), [&](const AudioOutputDevice& device) {
            return device.id == selectedAudioDeviceID_;
        });
    if (isSelectionGone)
        setSelectedAudioDeviceID(QString());
}

void AudioOutput::handleAudioDeviceLoss() {
    const QString previous = selectedAudioDeviceID_;
    refreshAudioOutputDevices();
    // A newly added device, or the loss of one that was not chosen, leaves the selection as it was
    // and ends here.
    if (previous.isEmpty() || selectedAudioDeviceID_ == previous)
        return;
    eventLog_.appendLog(
        QStringLiteral("Audio device '%1' disconnected - falling back to System Default")
            .arg(previous));
    audioDeviceManager_.restartPlayback(state_.isPlaying(), [this] { return state_.isPlaying(); });
    if (state_.isPlaying())
        eventLog_.appendLog(QStringLiteral("Playback continued on System Default audio device"));
}
