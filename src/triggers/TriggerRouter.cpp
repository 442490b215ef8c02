/*
 * Takes events from the attached sources through route(), which offers each to one taker after
 * another and returns at the first that accepts it. While learn is armed it comes before all else
 * and disarms itself after one event. Each outcome is logged, and the latency is logged too for
 * events that a stop, an effect or a song took.
 */
#include "triggers/TriggerRouter.h"

#include "platform/HostClock.h"
#include "platform/Log.h"
#include "triggers/ArrivalLatency.h"
#include "triggers/NoteEffectTarget.h"
#include "triggers/SongTriggerTarget.h"
#include "triggers/TriggerSource.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(routerLog, "com.corvanel.app.TriggerRouter")

// How long after its arrival the event reached the router, and how long until the step that
// took it was done (now).
void logLatency(const TriggerEvent& event, double routedAt, const char* step) {
    // While debug output is off for this category, the macro skips all that follows it, so neither
    // the clock is read nor a text built.
    qCDebug(Log::latency()).noquote()
        << QStringLiteral("[TriggerRouter] note %1 (%2): routed %3 ms after arrival, %4 done %5 "
                          "ms after arrival")
               .arg(event.note)
               .arg(rawValue(event.source), arrivalLatencyText(event.arrivalTime, routedAt),
                    QLatin1String(step),
                    arrivalLatencyText(event.arrivalTime, HostClock::seconds()));
}

} // namespace

TriggerRouter::TriggerRouter(SongTriggerTarget* videoModel, NoteEffectTarget* midiEffectEngine,
                             QObject* parent)
    : QObject(parent), videoModel_(videoModel), midiEffectEngine_(midiEffectEngine) {}

// The signal goes out on each call, even when the value stays the same.
void TriggerRouter::setMidiLearnArmed(bool isArmed) {
    isMidiLearnArmed_ = isArmed;
    Q_EMIT isMidiLearnArmedChanged();
}

void TriggerRouter::setLastLearnedNote(std::optional<int> note) {
    lastLearnedNote_ = note;
    Q_EMIT lastLearnedNoteChanged();
}

void TriggerRouter::attach(TriggerSource& source) {
    // The router owns the subscription, so the receiver never outlives it.
    subscriptions_.push_back(
        source.eventPublisher().subscribe([this](const TriggerEvent& event) { route(event); }));
}

void TriggerRouter::route(const TriggerEvent& event) {
    // Read before anything else, so the routing time leaves out the work of the step that takes
    // the event.
    const double routedAt = HostClock::seconds();
    qCInfo(routerLog).noquote() << QStringLiteral("IN  note=%1 vel=%2 ch=%3 src=%4")
                                       .arg(event.note)
                                       .arg(event.velocity)
                                       .arg(event.channel)
                                       .arg(rawValue(event.source));
    if (isMidiLearnArmed_) {
        // The note is set before learn is disarmed, so whoever reacts to the disarming already
        // finds it. With learn armed, note 60 becomes the learned note and stops, fires or plays
        // nothing.
        setLastLearnedNote(event.note);
        setMidiLearnArmed(false);
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by MIDI Learn");
        return;
    }
    SongTriggerTarget* const videoModel = videoModel_;
    NoteEffectTarget* const midiEffectEngine = midiEffectEngine_;
    // Checked after learn, which needs neither target.
    if (!videoModel || !midiEffectEngine) {
        qCCritical(routerLog).noquote()
            << QStringLiteral("  -> DROPPED (videoModel or midiEffectEngine nil)");
        return;
    }
    // Stops come before effects and songs: a note that is both a stop note and mapped to an effect
    // only stops.
    if (videoModel->handleStopNote(event.note)) {
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by Stop handler");
        logLatency(event, routedAt, "stop");
        return;
    }
    if (midiEffectEngine->handleNoteOn(event.note, event.velocity)) {
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by MidiEffectEngine");
        logLatency(event, routedAt, "MIDI effect");
        return;
    }
    qCInfo(routerLog).noquote() << QStringLiteral("  -> Song Trigger note=%1").arg(event.note);
    // The last resort: triggerNote() returns nothing, so the event counts as taken whether or not
    // a song matched. The velocity went to the effect engine alone.
    videoModel->triggerNote(event.note);
    logLatency(event, routedAt, "song trigger");
}
