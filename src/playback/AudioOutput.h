#pragma once

#include "playback/AudioDeviceManager.h"
#include "playback/AudioOutputDevice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class AudioOutputDeviceList;
class Decks;
class EventLog;
class MediaPlayer;
class PlaybackState;
class UserDefaults;

// The sound of both decks: volume, mute and the output device the performer chose, the list of
// devices to choose from, and the fall-back to the system's default output when the chosen
// device is unplugged. Every assignment notifies, applies the choice to both decks and stores
// it. Main thread.
class AudioOutput : public QObject {
    Q_OBJECT
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setIsMuted NOTIFY isMutedChanged)
    Q_PROPERTY(QString selectedAudioDeviceID READ selectedAudioDeviceID WRITE
                   setSelectedAudioDeviceID NOTIFY selectedAudioDeviceIDChanged)

public:
    // Reads the stored choices, fills the device list and applies the choices to both decks
    // (which stores the three audio keys).
    AudioOutput(UserDefaults& defaults, std::shared_ptr<AudioOutputDeviceList> devices,
                const Decks& decks, const PlaybackState& state, EventLog& eventLog,
                QObject* parent = nullptr);

    double volume() const { return volume_; }
    void setVolume(double volume);
    bool isMuted() const { return isMuted_; }
    void setIsMuted(bool isMuted);
    // Empty for the system's default output.
    QString selectedAudioDeviceID() const { return selectedAudioDeviceID_; }
    void setSelectedAudioDeviceID(const QString& deviceID);
    const QList<AudioOutputDevice>& audioOutputDevices() const { return audioOutputDevices_; }
    // Sets a player that starts now to the volume, or to silence when muted.
    void applyPlayerVolume(MediaPlayer& player) const;

    // Rebuilds the device list ("System Default" first) and drops a selection that is gone.
    void refreshAudioOutputDevices();
    // Runs after the system's devices changed: falls back to the default output when the
    // chosen device is gone, and tells the performer.
    void handleAudioDeviceLoss();

Q_SIGNALS:
    void volumeChanged();
    void isMutedChanged();
    void selectedAudioDeviceIDChanged();
    void audioOutputDevicesChanged();

private:
    void applyVolume();

    const std::shared_ptr<AudioOutputDeviceList> devices_;
    const PlaybackState& state_;
    EventLog& eventLog_;
    AudioDeviceManager audioDeviceManager_;
    double volume_ = 1.0;
    bool isMuted_ = false;
    QString selectedAudioDeviceID_;
    QList<AudioOutputDevice> audioOutputDevices_;
};
