#pragma once

#include "render/CameraPresetManager.h"
#include "render/EffectManager.h"
#include "triggers/ChoreographyEvent.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

class ChoreographyDocument;
class EditorSelection;
class MediaAnalysis;
class PreviewTransport;
class TempoGrid;
struct CameraPreset;
struct MidiEffectPreset;
enum class AutomationPreset;

// The song editor's edits of events and keyframes: add, move, resize, delete, copy, paste and
// duplicate events, add, move and remove the keyframes of their curves, and fill curves from
// ready-made shapes (automation presets, MIDI effect presets, camera presets). Each goes through
// the document, which records the undo steps each comment names. New events lie at the playhead
// and are selected.
class ChoreographyEditing {
public:
    // What the edits work on and read.
    struct Parts {
        ChoreographyDocument& document;
        EditorSelection& selection;
        const TempoGrid& tempo;
        const PreviewTransport& transport;
        const MediaAnalysis& media;
        // The application's effects: their parameter lists shape new events. Not owned.
        QPointer<EffectManager> effectManager;
    };

    explicit ChoreographyEditing(Parts parts);

    // A new event of the effect at the playhead, one bar long (2 s without a tempo), with a
    // flat curve at 0.5 per parameter; selected. 1 step.
    void addEvent(const QString& effectID);
    // Moves the event by the snapped delta, never before 0. 1 step when the event exists.
    void moveEvent(const QUuid& eventID, double delta);
    // Moves the event's end (or start, keeping the end) by the snapped delta; an event stays at
    // least 0.1 s long. 1 step when the event exists, also when a start move is refused.
    void resizeEvent(const QUuid& eventID, bool trailingEdge, double delta);
    // 1 step when an event is selected; clears the selection.
    void deleteSelectedEvent();
    void copySelectedEvent();
    // The clipboard's event, with a new ID, at the playhead; selected. 1 step.
    void pasteEvent();
    // A copy right after the selected event (0.1 s later); selected. 1 step.
    void duplicateSelectedEvent();
    const std::optional<ChoreographyEvent>& clipboard() const { return clipboard_; }

    // Positions and values are kept within 0…1; a curve's keyframes stay in position order.
    // addKeyframe: 2 steps (add, sort). updateKeyframe: 3 (position, value, sort).
    // removeKeyframe: 1, refused when it would leave the curve empty.
    void addKeyframe(const QUuid& eventID, const QString& curveID, double position, float value);
    void updateKeyframe(const QUuid& eventID, const QString& curveID, int index, double position,
                        float value);
    void removeKeyframe(const QUuid& eventID, const QString& curveID, int index);

    // Every curve of the event takes the shape. 1 step per curve.
    void applyAutomationPreset(AutomationPreset preset, const QUuid& eventID);
    // One event per layer of the preset at the playhead, its envelope as keyframes (an impact
    // effect falls from its level to 0); the last one selected. 1 step per layer.
    void addEvents(const MidiEffectPreset& preset);
    // A "camera" event labelled with the preset's name, flat at its values; selected. 1 step.
    void addCameraEvent(const CameraPreset& preset);
    // The preset's name and values on a camera event. 1 step plus 1 per camera keyframe.
    void applyCameraPreset(const CameraPreset& preset, const QUuid& eventID);
    // The camera presets of the application, for the camera menus; set by the window manager.
    CameraPresetManager* cameraPresetManager() const { return cameraPresetManager_.data(); }
    void setCameraPresetManager(CameraPresetManager* manager) { cameraPresetManager_ = manager; }

private:
    // A new event of the effect at the playhead, `length` long or what is left of the song (at
    // least 0.1 s), without curves.
    ChoreographyEvent eventAtPlayhead(const QString& effectID, double length) const;
    // The event after the others (1 step), selected and brought into view.
    void addNewEvent(const ChoreographyEvent& event);

    Parts parts_;
    std::optional<ChoreographyEvent> clipboard_;
    QPointer<CameraPresetManager> cameraPresetManager_;
};
