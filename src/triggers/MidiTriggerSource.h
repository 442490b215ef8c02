#pragma once

#include "platform/NotificationCenter.h"
#include "triggers/TriggerSource.h"

#include <optional>

class MidiManager;

// The MIDI input as a trigger source: every "MidiNoteReceived" becomes a trigger event. Lives on
// the main thread; the router sees each event inside the notification's post.
class MidiTriggerSource final : public TriggerSource {
public:
    explicit MidiTriggerSource(MidiManager& midiManager);

    QString sourceName() const override { return QStringLiteral("MIDI"); }
    TriggerEventPublisher& eventPublisher() override { return subject_; }
    MidiManager& midiManager() const { return midiManager_; }

    // The event a "MidiNoteReceived" user information stands for; none without an integer note.
    // A note posted without its arrival time arrives now.
    static std::optional<TriggerEvent> makeEvent(const QVariantMap& userInfo);

private:
    MidiManager& midiManager_;
    TriggerEventPublisher subject_;
    NotificationCenter::Observer cancellable_;
};
