#pragma once

#include <QGroupBox>

class GlobalStopTextField;
class MidiManager;
class PlaybackSettings;
class QAbstractButton;
class QComboBox;
class QLabel;
class Setlist;
class StageCallout;

// "MIDI Configuration": the channel MIDI notes are taken from, the global stop note with its
// notes (and a warning when a song is triggered by the same note), and the last MIDI line.
class MidiConfigurationSection : public QGroupBox {
    Q_OBJECT

public:
    MidiConfigurationSection(MidiManager& midiManager, PlaybackSettings& settings,
                             const Setlist& setlist, QWidget* parent = nullptr);

    QComboBox* channelPicker() const { return channel_; }
    QAbstractButton* globalStopSwitch() const { return globalStop_; }
    QWidget* globalStopDetails() const { return details_; }
    GlobalStopTextField* globalStopField() const { return stopField_; }
    StageCallout* collisionWarning() const { return collision_; }
    QLabel* lastLog() const { return lastLog_; }

private:
    void showGlobalStop();

    PlaybackSettings& settings_;
    const Setlist& setlist_;
    QComboBox* channel_;
    QAbstractButton* globalStop_;
    QWidget* details_;
    GlobalStopTextField* stopField_;
    StageCallout* collision_;
    QLabel* lastLog_;
};
