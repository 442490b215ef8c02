/*
 * Turns the editor's commands into writes of the document and, where an event comes or goes, into
 * a new selection. Distances in time are snapped by the tempo grid before they are applied. New
 * keyframe positions and values go through clampUnit, and the curve is sorted again afterwards.
 * The clipboard holds its own copy of one event.
 */
#include "song-editor/model/ChoreographyEditing.h"

#include "song-editor/model/ChoreographyDocument.h"
#include "song-editor/model/EditorSelection.h"
#include "song-editor/model/EventShapes.h"
#include "song-editor/model/MediaAnalysis.h"
#include "song-editor/preview/PreviewTransport.h"
#include "song-editor/timeline/TempoGrid.h"

#include <algorithm>

ChoreographyEditing::ChoreographyEditing(Parts parts) : parts_(std::move(parts)) {}

ChoreographyEvent ChoreographyEditing::eventAtPlayhead(const QString& effectID,
                                                       double length) const {
    const double playhead = parts_.transport.playheadPosition();
    ChoreographyEvent event;
    event.effectID = effectID;
    event.startTime = playhead;
    event.duration = EventShapes::fittedDuration(length, parts_.media.songDuration(), playhead);
    return event;
}

void ChoreographyEditing::addNewEvent(const ChoreographyEvent& event) {
    parts_.document.appendEvent(event);
    // Selected only after it is in the document, as selection listeners look the event up by this
    // ID.
    parts_.selection.selectNewEvent(event.id);
}

void ChoreographyEditing::addEvent(const QString& effectID) {
    ChoreographyEvent event = eventAtPlayhead(effectID, parts_.tempo.barLength());
    // Each curve starts level at 0.5, with a keyframe at both ends.
    event.parameterCurves =
        EventShapes::curvesForEffect(parts_.effectManager, effectID, [](const QString&) {
            return QList<Keyframe>{{0, 0.5f}, {1, 0.5f}};
        });
    addNewEvent(event);
}

void ChoreographyEditing::moveEvent(const QUuid& eventID, double delta) {
    const double snapped = parts_.tempo.snapTime(delta);
    parts_.document.changeEvent(eventID, [&](ChoreographyEvent& event) {
        event.startTime = std::max(event.startTime + snapped, 0.0);
    });
}

void ChoreographyEditing::resizeEvent(const QUuid& eventID, bool trailingEdge, double delta) {
    const double snapped = parts_.tempo.snapTime(delta);
    parts_.document.changeEvent(eventID, [&](ChoreographyEvent& event) {
        if (trailingEdge) {
            event.duration = std::max(event.duration + snapped, EventShapes::minimumEventDuration);
            return;
        }
        // The end stays put while the start moves: start 2 and duration 3 with a snapped 1 give 3
        // and 2, and with a snapped -3 give 0 and 5. A result under the minimum leaves the event
        // as it was, unlike the trailing edge, which stops at the minimum.
        const double start = std::max(event.startTime + snapped, 0.0);
        const double duration = event.duration - (start - event.startTime);
        if (duration >= EventShapes::minimumEventDuration) {
            event.startTime = start;
            event.duration = duration;
        }
    });
}

void ChoreographyEditing::deleteSelectedEvent() {
    const std::optional<QUuid> selected = parts_.selection.selectedEventID();
    if (!selected)
        return;
    Choreography edited = parts_.document.choreography();
    edited.events.removeIf([&](const ChoreographyEvent& e) { return e.id == *selected; });
    parts_.document.setChoreography(edited);
    parts_.selection.clear();
}

void ChoreographyEditing::copySelectedEvent() {
    const std::optional<QUuid>& selected = parts_.selection.selectedEventID();
    if (!selected)
        return;
    // A copy, so later edits do not reach the clipboard; a missing event leaves the earlier copy
    // in place.
    if (const ChoreographyEvent* event = parts_.document.findEvent(*selected))
        clipboard_ = *event;
}

void ChoreographyEditing::pasteEvent() {
    if (!clipboard_)
        return;
    ChoreographyEvent event = *clipboard_;
    // Lookups take the first event with an ID, so keeping the copied one would send edits of the
    // pasted event to the original.
    event.id = QUuid::createUuid();
    event.startTime = parts_.transport.playheadPosition();
    addNewEvent(event);
}

void ChoreographyEditing::duplicateSelectedEvent() {
    const std::optional<QUuid>& selectedID = parts_.selection.selectedEventID();
    const ChoreographyEvent* selected =
        selectedID ? parts_.document.findEvent(*selectedID) : nullptr;
    if (!selected)
        return;
    ChoreographyEvent event = *selected;
    event.id = QUuid::createUuid();
    // A gap of 0.1 after the original: start 2 and duration 3 put the copy at 5.1.
    event.startTime = selected->startTime + selected->duration + 0.1;
    addNewEvent(event);
}

void ChoreographyEditing::addKeyframe(const QUuid& eventID, const QString& curveID, double position,
                                      float value) {
    ChoreographyDocument& document = parts_.document;
    const Keyframe added{EventShapes::clampUnit(position), EventShapes::clampUnit(value)};
    // Two edits: the append, then, if the curve was found, the sort. Outside an edit group they
    // are two undo steps.
    if (document.changeCurve(eventID, curveID,
                             [&](ParameterCurve& c) { c.keyframes.append(added); }))
        document.changeCurve(eventID, curveID,
                             [](ParameterCurve& c) { EventShapes::sortKeyframes(c.keyframes); });
}

void ChoreographyEditing::updateKeyframe(const QUuid& eventID, const QString& curveID, int index,
                                         double position, float value) {
    ChoreographyDocument& document = parts_.document;
    const ParameterCurve* curve = document.findCurve(eventID, curveID);
    // The checks come before the first write, as the changes below index the list directly.
    if (!curve || index < 0 || index >= curve->keyframes.size())
        return;
    document.changeCurve(eventID, curveID, [&](ParameterCurve& c) {
        c.keyframes[index].position = EventShapes::clampUnit(position);
    });
    document.changeCurve(eventID, curveID, [&](ParameterCurve& c) {
        c.keyframes[index].value = EventShapes::clampUnit(value);
    });
    // Sorted last, since the index must name the same keyframe in both writes. It may not
    // afterwards: with 0, 0.3, 0.6 and 1, moving index 1 to 0.8 leaves it at index 2.
    document.changeCurve(eventID, curveID,
                         [](ParameterCurve& c) { EventShapes::sortKeyframes(c.keyframes); });
}

void ChoreographyEditing::removeKeyframe(const QUuid& eventID, const QString& curveID, int index) {
    ChoreographyDocument& document = parts_.document;
    const ParameterCurve* curve = document.findCurve(eventID, curveID);
    // The last keyframe is refused, so a curve is not emptied from here.
    if (!curve || curve->keyframes.size() < 2 || index < 0 || index >= curve->keyframes.size())
        return;
    document.changeCurve(eventID, curveID, [&](ParameterCurve& c) { c.keyframes.removeAt(index); });
}
