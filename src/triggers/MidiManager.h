#pragma once

#include "platform/MidiInput.h"
#include "platform/NotificationCenter.h"
#include "triggers/FastPathTrigger.h"
#include "triggers/MidiNoteOn.h"
#include "triggers/MidiSourceInfo.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class UserDefaults;

// The system's only MIDI input. It listens to every MIDI source and turns each note-on into
// these: at once, on the MIDI input thread, a call of the fast-path trigger (so that a song
// that is already prerolled starts without waiting for the main thread); then, on the main
// thread and after the channel filter, the typed noteOnReceived() that the MIDI trigger source
// turns into a trigger event, followed by the notification "MidiNoteReceived" for the status
// text and the editors' MIDI learn. It also keeps a status text about the last note, the list of
// sources and the stored channel filter.
//
// Created once at start-up; MIDI input is live from the end of the constructor. Without a MIDI
// system (no sequencer) the source list stays empty and everything else works.
class MidiManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastLog READ lastLog NOTIFY lastLogChanged)
    Q_PROPERTY(
        QList<MidiSourceInfo> availableSources READ availableSources NOTIFY availableSourcesChanged)
    Q_PROPERTY(
        int filterChannel READ filterChannel WRITE setFilterChannel NOTIFY filterChannelChanged)

public:
    // Listens through the given input, or through the ALSA sequencer when none is given. The
    // channel filter is kept in the settings store.
    explicit MidiManager(UserDefaults& store, std::unique_ptr<MidiInput> input = nullptr,
                         QObject* parent = nullptr);
    ~MidiManager() override;

    QString lastLog() const { return lastLog_; }
    QList<MidiSourceInfo> availableSources() const { return availableSources_; }

    // 0: every channel; 1 to 16: only that channel. Stored under "midiFilterChannel".
    int filterChannel() const { return filterChannel_; }
    void setFilterChannel(int channel);

    // Installs the fast path; may be called while the input thread is reading. The trigger is
    // only called for note-ons on a channel that passes the filter.
    void setFastPathTrigger(FastPathTrigger::Function trigger) {
        fastPathTrigger_.install(std::move(trigger));
    }

    // Whether the MIDI client and its input port exist.
    bool hasMidiClient() const { return hasMidiClient_; }

    // The input thread's step for every batch of packets: the arrival time is read from the host
    // clock, then for each note-on the fast path and one hop to the main thread.
    void handlePacketList(MidiPacketList packets);
    // The main-thread step: applies the filter, announces the note with noteOnReceived(), then
    // posts "MidiNoteReceived".
    void postNoteOn(int channel, int note, int velocity, double arrivalTime);

Q_SIGNALS:
    // A note-on that passed the channel filter, on the main thread; `arrivalTime` is the
    // host-clock time at which the input thread read it.
    void noteOnReceived(const MidiNoteOn& noteOn, double arrivalTime);
    void lastLogChanged();
    void availableSourcesChanged();
    void filterChannelChanged();

private:
    void setupMIDI();
    void scanSources();
    void showNoteInLog(const Notification& notification);

    UserDefaults& store_;
    QString lastLog_;
    QList<MidiSourceInfo> availableSources_;
    int filterChannel_ = 0;
    bool hasMidiClient_ = false;
    // Copies read on the MIDI input thread.
    std::atomic<int> inputThreadFilterChannel_{0};
    FastPathTrigger fastPathTrigger_;
    NotificationCenter::Observer noteObserver_;
    std::unique_ptr<MidiInput> input_;
};
