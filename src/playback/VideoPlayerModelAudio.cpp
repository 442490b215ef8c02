// The sound output of both decks: the device list and the fall-back when the chosen device is
// unplugged.
#include "playback/VideoPlayerModel.h"

#include <QCollator>

#include <algorithm>

// Rebuilds the published device list and drops a selection whose id is no longer in it. The loss
// handler runs the same refresh, then compares the selection before and after to decide whether
// playback must restart.
void VideoPlayerModel::refreshAudioOutputDevices() {
    QList<AudioOutputDevice> devices = audioDeviceManager_.listOutputDevices();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Devices whose names compare equal keep the order in which the manager listed them.
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const AudioOutputDevice& a, const AudioOutputDevice& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    // Added after the sort, so it stays first whatever the other names are.
    devices.prepend({QString(), QStringLiteral("System Default")});
    assign(audioOutputDevices_, devices);
    const bool isSelectionGone =
        !selectedAudioDeviceID_.isEmpty() &&
        std::none_of(devices.cbegin(), devices.cend(), [&](const AudioOutputDevice& device) {
            return device.id == selectedAudioDeviceID_;
        });
    if (isSelectionGone)
        setSelectedAudioDeviceID(QString());
}

void VideoPlayerModel::handleAudioDeviceLoss() {
    // Copied before the refresh, which may reset the selection.
    const QString previous = selectedAudioDeviceID_;
    refreshAudioOutputDevices();
    if (previous.isEmpty() || selectedAudioDeviceID_ == previous)
        return;
    appendLog(QStringLiteral("Audio device '%1' disconnected - falling back to System Default")
                  .arg(previous));
    // The flag is the state at this call; the callback reads the member afresh whenever it runs.
    audioDeviceManager_.restartPlayback(isPlaying_, [this] { return isPlaying_; });
    if (isPlaying_)
        appendLog(QStringLiteral("Playback continued on System Default audio device"));
}
