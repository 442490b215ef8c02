/*
 * Writes each sound choice to the settings, then passes it to whichever deck players still exist.
 * The players are held weakly and locked anew in each call, so a choice made before setPlayers, or
 * after a player is gone, is stored but reaches no deck. Stored values are not read back here; the
 * caller does that.
 */
#include "playback/AudioDeviceManager.h"

#include "platform/AudioOutputDeviceList.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"

#include <QTimer>

const QString AudioDeviceManager::volumeKey = QStringLiteral("audioVolume");
const QString AudioDeviceManager::isMutedKey = QStringLiteral("isAudioMuted");
const QString AudioDeviceManager::outputDeviceKey = QStringLiteral("selectedAudioDeviceID");

AudioDeviceManager::AudioDeviceManager(UserDefaults& defaults, AudioOutputDeviceList& devices)
    : defaults_(defaults), devices_(devices) {}

void AudioDeviceManager::setPlayers(std::weak_ptr<MediaPlayer> playerA,
                                    std::weak_ptr<MediaPlayer> playerB) {
    playerA_ = std::move(playerA);
    playerB_ = std::move(playerB);
}

void AudioDeviceManager::setVolume(double volume, bool isMuted) {
    defaults_.setDouble(volumeKey, volume);
    defaults_.setBool(isMutedKey, isMuted);
    // The stored volume is untouched by mute: 0.8 with mute on stores 0.8 and true but plays at 0,
    // so unmuting can bring 0.8 back.
    const float gain = isMuted ? 0.0f : float(volume);
    for (const auto& weak : {playerA_, playerB_})
        if (const auto player = weak.lock())
            player->setVolume(gain);
}

void AudioDeviceManager::setOutputDevice(const QString& deviceID) {
    defaults_.setString(outputDeviceKey, deviceID);
    for (const auto& weak : {playerA_, playerB_})
        if (const auto player = weak.lock())
            player->setAudioOutputDeviceId(deviceID.toUtf8());
}

void AudioDeviceManager::restartPlayback(bool isPlaying,
                                         const std::function<bool()>& isStillPlaying) {
    if (!isPlaying)
        return;
    // Both rates are read before either deck is paused.
    std::vector<std::shared_ptr<MediaPlayer>> running;
    // A deck at rate 0 is left out, so a clip that waits paused is not started by the restart.
    for (const auto& weak : {playerA_, playerB_})
        if (const auto player = weak.lock(); player && player->rate() > 0)
            running.push_back(player);
    for (const auto& deck : running) {
        deck->pause();
        // The player is the timer's context object: if it is destroyed within the 100 ms, the call
        // is dropped and its raw pointer is not used.
        QTimer::singleShot(int(restartDelay * 1000), deck.get(),
                           [player = deck.get(), item = deck->currentItem(), isStillPlaying] {
                               if (player->currentItem() == item && isStillPlaying())
                                   player->play();
                           });
    }
}

QList<AudioOutputDevice> AudioDeviceManager::listOutputDevices() const {
    QList<AudioOutputDevice> outputs;
    for (const AudioOutputDeviceList::Device& device : devices_.devices()) {
        // An empty id is skipped as well, since that value stands for the system default.
        if (device.channelCount <= 0 || device.id.isEmpty())
            continue; // no output channels: a microphone
        outputs.append(
            {device.id, device.name.isEmpty() ? QStringLiteral("Unknown Device") : device.name});
    }
    return outputs;
}
