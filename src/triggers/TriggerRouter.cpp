#include "triggers/TriggerRouter.h"

#include "triggers/NoteEffectTarget.h"
#include "triggers/SongTriggerTarget.h"
#include "triggers/TriggerSource.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(routerLog, "com.corvanel.app.TriggerRouter")

} // namespace

TriggerRouter::TriggerRouter(QObject* parent) : QObject(parent) {}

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
    qCInfo(routerLog).noquote() << QStringLiteral("IN  note=%1 vel=%2 ch=%3 src=%4")
                                       .arg(event.note)
                                       .arg(event.velocity)
                                       .arg(event.channel)
                                       .arg(rawValue(event.source));
    if (isMidiLearnArmed_) {
        setLastLearnedNote(event.note);
        setMidiLearnArmed(false);
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by MIDI Learn");
        return;
    }
    SongTriggerTarget* const videoModel = videoModel_;
    NoteEffectTarget* const midiEffectEngine = midiEffectEngine_;
    if (!videoModel || !midiEffectEngine) {
        qCCritical(routerLog).noquote()
            << QStringLiteral("  -> DROPPED (videoModel or midiEffectEngine nil)");
        return;
    }
    if (videoModel->handleStopNote(event.note)) {
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by Stop handler");
        return;
    }
    if (midiEffectEngine->handleNoteOn(event.note, event.velocity)) {
        qCInfo(routerLog).noquote() << QStringLiteral("  -> consumed by MidiEffectEngine");
        return;
    }
    qCInfo(routerLog).noquote() << QStringLiteral("  -> Song Trigger note=%1").arg(event.note);
    videoModel->triggerNote(event.note);
}
