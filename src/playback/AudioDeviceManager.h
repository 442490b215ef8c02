#pragma once

#include "playback/AudioOutputDevice.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class AudioOutputDeviceList;
class MediaPlayer;
class UserDefaults;

// Applies the sound choices of the video player model to both decks: the volume and mute, and
// the output device. Stores the three choices as they are applied. Main thread only.
class AudioDeviceManager {
public:
    AudioDeviceManager(UserDefaults& defaults, AudioOutputDeviceList& devices);

    // The decks' players (not owned); a missing one is skipped.
    void setPlayers(std::weak_ptr<MediaPlayer> playerA, std::weak_ptr<MediaPlayer> playerB);

    // Stores both and sets each deck's gain: 0 when muted, else the volume (not clamped).
    void setVolume(double volume, bool isMuted);
    // Stores the device id (also when empty) and routes both decks to it; empty is the system's
    // default output.
    void setOutputDevice(const QString& deviceID);
    // Pauses the decks that run and resumes them 0.1 s later, so that they reopen their sound on
    // the current device. A deck is resumed only while `isStillPlaying` holds and it still has
    // the item it had: a stop, reset or new song in between is not undone.
    void restartPlayback(bool isPlaying, const std::function<bool()>& isStillPlaying);
    // The connected devices with output channels, in the system's order; a device without a
    // name is "Unknown Device".
    QList<AudioOutputDevice> listOutputDevices() const;

    static constexpr double restartDelay = 0.1;
    // The settings keys of the three choices.
    static const QString volumeKey;
    static const QString isMutedKey;
    static const QString outputDeviceKey;

private:
    UserDefaults& defaults_;
    AudioOutputDeviceList& devices_;
    std::weak_ptr<MediaPlayer> playerA_;
    std::weak_ptr<MediaPlayer> playerB_;
};
