// The editing operations of the song editor's model and its undo history.
#include "editor/model/EventShapes.h"
#include "editor/model/SongEditorViewModel.h"
#include "editor/preview/EditorPreview.h"

#include <algorithm>

// The edits below, undo, redo, save and revert all replace choreography_ through this method.
// choreographyChanged goes out before the track layout is rebuilt, so a slot that needs the new
// layout should wait for activeTrackLayoutChanged.
void SongEditorViewModel::setChoreography(const Choreography& choreography) {
    const Choreography previous = std::exchange(choreography_, choreography);
    Q_EMIT choreographyChanged();
    commitEdit(previous);
}

void SongEditorViewModel::commitEdit(const Choreography& previous) {
    setIsChoreographyDirty(true);
    // Undo and redo also arrive here through setChoreography; recording them would add the step
    // back as a new edit.
    if (!isUndoing_)
        history_.record(previous);
    rebuildTrackLayout();
    if (isPlaying_)
        preview_->restartChoreography(choreography_);
}

void SongEditorViewModel::setIsChoreographyDirty(bool isDirty) {
    assign(isChoreographyDirty_, isDirty, &SongEditorViewModel::isChoreographyDirtyChanged);
}

void SongEditorViewModel::undo() {
    if (const auto previous = history_.undo(choreography_)) {
        // The flag must cover the whole setChoreography call, because commitEdit reads it there.
        // An undo still marks the choreography dirty.
        isUndoing_ = true;
        setChoreography(*previous);
        isUndoing_ = false;
    }
}

void SongEditorViewModel::redo() {
    if (const auto next = history_.redo(choreography_)) {
        isUndoing_ = true;
        setChoreography(*next);
        isUndoing_ = false;
    }
}

double SongEditorViewModel::snapTime(double t) const {
    return EventShapes::snapTime(t, isSnapToGrid_, bpm_);
}

// Returns a pointer into choreography_, or null for an unknown id. It holds only until the next
// setChoreography, so callers copy what they need first.
const ChoreographyEvent* SongEditorViewModel::findEvent(const QUuid& eventID) const {
    const auto& events = choreography_.events;
    const auto found = std::find_if(events.cbegin(), events.cend(),
                                    [&](const ChoreographyEvent& e) { return e.id == eventID; });
    return found == events.cend() ? nullptr : &*found;
}

const ParameterCurve* SongEditorViewModel::findCurve(const QUuid& eventID,
                                                     const QString& curveID) const {
    const ChoreographyEvent* event = findEvent(eventID);
    if (!event)
        return nullptr;
    for (const ParameterCurve& curve : event->parameterCurves)
        if (curve.id == curveID)
            return &curve;
    return nullptr;
}

// Runs change on a copy and installs it through setChoreography, so the history gets the state
// from before. An unknown id returns false and records nothing.
bool SongEditorViewModel::changeEvent(const QUuid& eventID,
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

bool SongEditorViewModel::changeCurve(const QUuid& eventID, const QString& curveID,
                                      const std::function<void(ParameterCurve&)>& change) {
    // This check lets the lambda below dereference the result of find_if at once: the copy that
    // changeEvent edits holds the same curves.
    if (!findCurve(eventID, curveID))
        return false;
    return changeEvent(eventID, [&](ChoreographyEvent& edited) {
        auto& curves = edited.parameterCurves;
        change(*std::find_if(curves.begin(), curves.end(),
                             [&](const ParameterCurve& c) { return c.id == curveID; }));
    });
}

void SongEditorViewModel::selectNewEvent(const QUuid& eventID) {
    setSelectedEventID(eventID);
    setScrollToEventID(eventID);
}

void SongEditorViewModel::appendEvent(const ChoreographyEvent& event) {
    Choreography edited = choreography_;
    edited.events.append(event);
    setChoreography(edited);
}

ChoreographyEvent SongEditorViewModel::eventAtPlayhead(const QString& effectID,
                                                       double length) const {
    ChoreographyEvent event;
    event.effectID = effectID;
    event.startTime = playheadPosition_;
    event.duration = EventShapes::fittedDuration(length, songDuration_, playheadPosition_);
    return event;
}

void SongEditorViewModel::addEvent(const QString& effectID) {
    ChoreographyEvent event = eventAtPlayhead(effectID, EventShapes::barLength(bpm_, beatsPerBar_));
    // The callback answers for any curve with two keyframes, a flat line at 0.5 from position 0 to
    // position 1.
    event.parameterCurves =
        EventShapes::curvesForEffect(context_.effectManager, effectID, [](const QString&) {
            return QList<Keyframe>{{0, 0.5f}, {1, 0.5f}};
        });
    appendEvent(event);
    selectNewEvent(event.id);
}

void SongEditorViewModel::moveEvent(const QUuid& eventID, double delta) {
    // The distance is snapped, not the resulting start. A start of 0.3 with a snapped delta of
    // -0.5 is held at 0, and the duration stays as it was.
    const double snapped = snapTime(delta);
    changeEvent(eventID, [&](ChoreographyEvent& event) {
        event.startTime = std::max(event.startTime + snapped, 0.0);
    });
}

void SongEditorViewModel::resizeEvent(const QUuid& eventID, bool trailingEdge, double delta) {
    const double snapped = snapTime(delta);
    changeEvent(eventID, [&](ChoreographyEvent& event) {
        if (trailingEdge) {
            event.duration = std::max(event.duration + snapped, EventShapes::minimumEventDuration);
            return;
        }
        // The leading edge moves while the end stays: start 2, duration 3 and a snapped delta of 1
        // give start 3 and duration 2. At zero the clamped start counts: start 0.5 with -1 adds
        // only 0.5 to the duration.
        const double start = std::max(event.startTime + snapped, 0.0);
        const double duration = event.duration - (start - event.startTime);
        // A drag that would leave less than the minimum changes neither field, whereas the
        // trailing edge stops at the minimum.
        if (duration >= EventShapes::minimumEventDuration) {
            event.startTime = start;
            event.duration = duration;
        }
    });
}

void SongEditorViewModel::deleteSelectedEvent() {
    if (!selectedEventID_)
        return;
    Choreography edited = choreography_;
    // The lambda reads selectedEventID_, so the selection is cleared only afterwards. While
    // setChoreography sends its signals the selected id names no event, and slots must accept null
    // from findEvent.
    edited.events.removeIf([&](const ChoreographyEvent& e) { return e.id == *selectedEventID_; });
    setChoreography(edited);
    setSelectedEventID(std::nullopt);
    setSelectedKeyframeIndex(std::nullopt);
    setSelectedCurveID(std::nullopt);
}

void SongEditorViewModel::copySelectedEvent() {
    if (!selectedEventID_)
        return;
    if (const ChoreographyEvent* event = findEvent(*selectedEventID_))
        clipboard_ = *event;
}

void SongEditorViewModel::pasteEvent() {
    if (!clipboard_)
        return;
    ChoreographyEvent event = *clipboard_;
    // The clipboard keeps the copied id, so each paste needs its own: findEvent stops at the first
    // match and would not reach a second event with the same id.
    event.id = QUuid::createUuid();
    event.startTime = playheadPosition_;
    appendEvent(event);
    selectNewEvent(event.id);
}

void SongEditorViewModel::duplicateSelectedEvent() {
    const ChoreographyEvent* selected = selectedEventID_ ? findEvent(*selectedEventID_) : nullptr;
    if (!selected)
        return;
    ChoreographyEvent event = *selected;
    event.id = QUuid::createUuid();
    // selected points into choreography_, so it is read before appendEvent replaces that. An event
    // at 4 with duration 2 gets its duplicate at 4 + 2 + 0.1 = 6.1.
    event.startTime = selected->startTime + selected->duration + 0.1;
    appendEvent(event);
    selectNewEvent(event.id);
}

void SongEditorViewModel::addKeyframe(const QUuid& eventID, const QString& curveID, double position,
                                      float value) {
    const Keyframe added{EventShapes::clampUnit(position), EventShapes::clampUnit(value)};
    if (changeCurve(eventID, curveID, [&](ParameterCurve& c) { c.keyframes.append(added); }))
        changeCurve(eventID, curveID,
                    [](ParameterCurve& c) { EventShapes::sortKeyframes(c.keyframes); });
}

void SongEditorViewModel::updateKeyframe(const QUuid& eventID, const QString& curveID, int index,
                                         double position, float value) {
    const ParameterCurve* curve = findCurve(eventID, curveID);
    if (!curve || index < 0 || index >= curve->keyframes.size())
        return;
    if (!changeCurve(eventID, curveID, [&](ParameterCurve& c) {
            c.keyframes[index].position = EventShapes::clampUnit(position);
        }))
        return;
    changeCurve(eventID, curveID, [&](ParameterCurve& c) {
        c.keyframes[index].value = EventShapes::clampUnit(value);
    });
    // Sorting waits until both fields are written, because it may move the keyframe and index
    // would then name another one.
    changeCurve(eventID, curveID,
                [](ParameterCurve& c) { EventShapes::sortKeyframes(c.keyframes); });
}

void SongEditorViewModel::removeKeyframe(const QUuid& eventID, const QString& curveID, int index) {
    const ParameterCurve* curve = findCurve(eventID, curveID);
    // The last keyframe of a curve cannot be removed, so a curve that has any keeps at least one.
    if (!curve || curve->keyframes.size() < 2 || index < 0 || index >= curve->keyframes.size())
        return;
    changeCurve(eventID, curveID, [&](ParameterCurve& c) { c.keyframes.removeAt(index); });
}
