/*
 * Holds the working choreography and sends every edit through setChoreography(), which stores it,
 * raises the signals and records history. The change functions work on a full copy and commit it
 * whole, so a change reaches listeners in one step and a missing target leaves everything alone.
 * undo(), redo() and revert() take the same route, but differ in what is recorded or in the dirty
 * flag.
 */
#include "song-editor/model/ChoreographyDocument.h"

#include <algorithm>
#include <utility>

ChoreographyDocument::ChoreographyDocument(Choreography opened, QObject* parent)
    : QObject(parent), choreography_(std::move(opened)) {
    // A bar needs at least one beat.
    if (choreography_.beatsPerBar < 1)
        choreography_.beatsPerBar = 4;
    // Taken after the beats are corrected, so revert() cannot bring back a bar without beats; set
    // directly, it leaves the document clean.
    originalChoreography_ = choreography_;
}

void ChoreographyDocument::setChoreography(const Choreography& choreography) {
    const Choreography previous = std::exchange(choreography_, choreography);
    Q_EMIT choreographyChanged();
    setIsChoreographyDirty(true);
    // undo() and redo() arrive here too; recording them would turn the step just undone into a new
    // edit.
    if (!isUndoing_)
        history_.record(previous);
    Q_EMIT edited();
}

void ChoreographyDocument::setIsChoreographyDirty(bool isDirty) {
    isChoreographyDirty_ = isDirty;
    Q_EMIT isChoreographyDirtyChanged();
}

void ChoreographyDocument::undo() {
    if (const auto previous = history_.undo(choreography_)) {
        // The flag covers only this call, so the restored state is announced and marked dirty like
        // an edit but not recorded.
        isUndoing_ = true;
        setChoreography(*previous);
        isUndoing_ = false;
    }
}

void ChoreographyDocument::redo() {
    if (const auto next = history_.redo(choreography_)) {
        isUndoing_ = true;
        setChoreography(*next);
        isUndoing_ = false;
    }
}

const ChoreographyEvent* ChoreographyDocument::findEvent(const QUuid& eventID) const {
    const auto& events = choreography_.events;
    const auto found = std::find_if(events.cbegin(), events.cend(),
                                    [&](const ChoreographyEvent& e) { return e.id == eventID; });
    return found == events.cend() ? nullptr : &*found;
}

const ParameterCurve* ChoreographyDocument::findCurve(const QUuid& eventID,
                                                      const QString& curveID) const {
    const ChoreographyEvent* event = findEvent(eventID);
    if (!event)
        return nullptr;
    for (const ParameterCurve& curve : event->parameterCurves)
        if (curve.id == curveID)
            return &curve;
    return nullptr;
}

bool ChoreographyDocument::changeEvent(const QUuid& eventID,
                                       const std::function<void(ChoreographyEvent&)>& change) {
    Choreography edited = choreography_;
    const auto found = std::find_if(edited.events.begin(), edited.events.end(),
                                    [&](const ChoreographyEvent& e) { return e.id == eventID; });
    if (found == edited.events.end())
        return false;
    change(*found);
    setChoreography(edited);
    return true;
}

bool ChoreographyDocument::changeCurve(const QUuid& eventID, const QString& curveID,
                                       const std::function<void(ParameterCurve&)>& change) {
    // Checked before the edit, so the find_if below is sure of a match and its result can be
    // dereferenced. Both lookups take the first event with the ID.
    if (!findCurve(eventID, curveID))
        return false;
    return changeEvent(eventID, [&](ChoreographyEvent& edited) {
        auto& curves = edited.parameterCurves;
        change(*std::find_if(curves.begin(), curves.end(),
                             [&](const ParameterCurve& c) { return c.id == curveID; }));
    });
}

void ChoreographyDocument::appendEvent(const ChoreographyEvent& event) {
    Choreography edited = choreography_;
    edited.events.append(event);
    setChoreography(edited);
}

void ChoreographyDocument::markSaved() {
    originalChoreography_ = choreography_;
    setIsChoreographyDirty(false);
}

void ChoreographyDocument::revert() {
    setChoreography(originalChoreography_);
    // setChoreography() has just marked the document dirty, so the flag is cleared after it.
    setIsChoreographyDirty(false);
}
