#pragma once

#include "triggers/TriggerSource.h"

#include <QObject>

class MidiManager;

// The MIDI input as a trigger source: every note-on the MIDI manager lets through its channel
// filter becomes a trigger event. Lives on the main thread; the router sees each event inside the
// MIDI manager's main-thread step, before the notification "MidiNoteReceived" is posted.
class MidiTriggerSource final : public QObject, public TriggerSource {
    Q_OBJECT

public:
    explicit MidiTriggerSource(MidiManager& midiManager, QObject* parent = nullptr);

    QString sourceName() const override { return QStringLiteral("MIDI"); }
    TriggerEventPublisher& eventPublisher() override { return subject_; }
    MidiManager& midiManager() const { return midiManager_; }

private:
    MidiManager& midiManager_;
    TriggerEventPublisher subject_;
};
