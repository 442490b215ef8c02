// The edits that build curves from ready-made shapes: automation presets, MIDI effect presets and
// camera presets.
#include "render/CameraOverlayEffect.h"
#include "render/CameraPreset.h"
#include "render/EffectCategory.h"
#include "song-editor/model/AutomationPreset.h"
#include "song-editor/model/ChoreographyDocument.h"
#include "song-editor/model/ChoreographyEditing.h"
#include "song-editor/model/EditorSelection.h"
#include "song-editor/model/EventShapes.h"
#include "song-editor/timeline/TempoGrid.h"
#include "triggers/MidiEffectPreset.h"

#include <algorithm>

namespace {

const QString cameraEffectID = QLatin1StringView(CameraOverlayEffect::effectID);

} // namespace

void ChoreographyEditing::applyAutomationPreset(AutomationPreset preset, const QUuid& eventID) {
    const ChoreographyEvent* event = parts_.document.findEvent(eventID);
    if (!event)
        return;
    const QList<Keyframe> shape = automationPresetKeyframes(preset);
    // The count is taken before the first edit, so the loop no longer reads `event` once the
    // document has changed. An event without curves gets no edit and no undo step.
    const qsizetype curveCount = event->parameterCurves.size();
    for (qsizetype index = 0; index < curveCount; ++index)
        parts_.document.changeEvent(eventID, [&](ChoreographyEvent& edited) {
            edited.parameterCurves[index].keyframes = shape;
        });
}

void ChoreographyEditing::addEvents(const MidiEffectPreset& preset) {
    // Without layers there would be no appended event to select at the end.
    if (preset.effectLayers.isEmpty())
        return;
    const EffectEnvelope& envelope = preset.envelope;
    const EffectCategory impact(EffectCategory::impact);
    // Declared outside the loop so that the last layer's event is still at hand for the selection.
    ChoreographyEvent event;
    for (const MidiEffectLayer& layer : preset.effectLayers) {
        const bool isImpact = impact.effectIDs().contains(layer.effectID);
        event = eventAtPlayhead(layer.effectID, preset.duration);
        // The envelope's times are in seconds and the event may have been shortened at the song's
        // end, so they are scaled by the real length: with 3 s left of a 4 s preset, a 1.5 s
        // attack ends at position 0.5, not 0.375.
        const double duration = event.duration;
        event.parameterCurves = EventShapes::curvesForEffect(
            parts_.effectManager, layer.effectID, [&](const QString& parameterID) {
                // A parameter the layer doesn't set gets 0.5, the level addEvent() also uses.
                const float level = layer.parameterValues.value(parameterID, 0.5f);
                // Impact effects ignore the preset's envelope.
                if (isImpact)
                    return QList<Keyframe>{{0, level}, {1, 0}};
                return EventShapes::envelopeKeyframes(envelope.attack, envelope.sustain,
                                                      envelope.release, duration, level);
            });
        // Appended directly rather than through addNewEvent(), so the selection changes once,
        // after the loop.
        parts_.document.appendEvent(event);
    }
    parts_.selection.selectNewEvent(event.id);
}

void ChoreographyEditing::addCameraEvent(const CameraPreset& preset) {
    ChoreographyEvent event = eventAtPlayhead(cameraEffectID, parts_.tempo.barLength());
    // The curves come from the preset's own values, so this works without the effect manager.
    // Equal keyframes at both ends keep each curve flat.
    for (const auto& [parameterID, value] : EventShapes::cameraPresetValues(preset))
        event.parameterCurves.append({parameterID, {{0, value}, {1, value}}});
    event.label = preset.name;
    addNewEvent(event);
}

void ChoreographyEditing::applyCameraPreset(const CameraPreset& preset, const QUuid& eventID) {
    const ChoreographyEvent* event = parts_.document.findEvent(eventID);
    if (!event || event->effectID != cameraEffectID)
        return;
    parts_.document.changeEvent(eventID,
                                [&](ChoreographyEvent& edited) { edited.label = preset.name; });
    const QList<std::pair<QString, float>> values = EventShapes::cameraPresetValues(preset);
    // Looked up again after the label edit, and held as a copy that later edits don't touch. It
    // serves only for IDs and counts, which these edits leave alone.
    const QList<ParameterCurve> curves = parts_.document.findEvent(eventID)->parameterCurves;
    for (qsizetype curve = 0; curve < curves.size(); ++curve) {
        const auto value = std::find_if(values.cbegin(), values.cend(), [&](const auto& entry) {
            return entry.first == curves[curve].id;
        });
        if (value == values.cend())
            continue;
        // Positions stay; only values change. Six curves of two keyframes, as addCameraEvent()
        // makes them, take 1 + 12 = 13 steps.
        for (qsizetype keyframe = 0; keyframe < curves[curve].keyframes.size(); ++keyframe)
            parts_.document.changeEvent(eventID, [&](ChoreographyEvent& edited) {
                edited.parameterCurves[curve].keyframes[keyframe].value = value->second;
            });
    }
}
