#pragma once

#include "triggers/TriggerEventPublisher.h"

#include <QObject>

#include <optional>
#include <vector>

class NoteEffectTarget;
class SongTriggerTarget;
class TriggerSource;

// The one place where every trigger event, from MIDI or OSC, is given its meaning. Each event
// goes, in this order, to MIDI learn, the stop notes, the MIDI effect engine and finally the
// song trigger; the first that takes it ends its journey. At debug level (Log::latency) it tells
// how long after its arrival each event was routed and taken. Main thread only.
class TriggerRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMidiLearnArmed READ isMidiLearnArmed WRITE setMidiLearnArmed NOTIFY
                   isMidiLearnArmedChanged)
    Q_PROPERTY(std::optional<int> lastLearnedNote READ lastLearnedNote WRITE setLastLearnedNote
                   NOTIFY lastLearnedNoteChanged)

public:
    // What the events are routed to, held without owning them; without either, every event
    // that learn does not capture is dropped.
    TriggerRouter(SongTriggerTarget* videoModel, NoteEffectTarget* midiEffectEngine,
                  QObject* parent = nullptr);

    // When armed, the next event of any source is captured as the learned note.
    bool isMidiLearnArmed() const { return isMidiLearnArmed_; }
    void setMidiLearnArmed(bool isArmed);
    std::optional<int> lastLearnedNote() const { return lastLearnedNote_; }
    void setLastLearnedNote(std::optional<int> note);

    SongTriggerTarget* videoModel() const { return videoModel_; }
    NoteEffectTarget* midiEffectEngine() const { return midiEffectEngine_; }

    // Routes every event the source publishes from now on, for as long as the router lives.
    void attach(TriggerSource& source);

    void route(const TriggerEvent& event);

Q_SIGNALS:
    void isMidiLearnArmedChanged();
    void lastLearnedNoteChanged();

private:
    bool isMidiLearnArmed_ = false;
    std::optional<int> lastLearnedNote_;
    SongTriggerTarget* const videoModel_;
    NoteEffectTarget* const midiEffectEngine_;
    std::vector<TriggerEventPublisher::Subscription> subscriptions_;
};
