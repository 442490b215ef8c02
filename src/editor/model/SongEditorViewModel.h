#pragma once

#include "audio/BackgroundWork.h"
#include "audio/BeatDetector.h"
#include "editor/model/ChoreographyHistory.h"
#include "editor/model/SongDetailTab.h"
#include "editor/timeline/GridMode.h"
#include "editor/timeline/TrackLayout.h"
#include "platform/CancellableTask.h"
#include "platform/media/AudioSink.h"
#include "playback/VideoPlayerModel.h"
#include "render/CameraPresetManager.h"
#include "render/EffectManager.h"
#include "sources/GeneratorType.h"
#include "triggers/Choreography.h"
#include "triggers/MidiEffectPreset.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class EditorPreview;
class TextureSource;
class ThumbnailStripProvider;
class UserDefaults;
class WaveformProvider;
struct CameraPreset;
struct Song;
enum class AutomationPreset;

// The model behind the song editor window: an editable copy of one song's choreography and
// MIDI settings, with everything the editor's views show and change — selection, playhead,
// zoom, grid and snapping, the track layout, the undo history, a private preview, and the
// song's waveform, tempo and thumbnails. Edits stay here until save() writes them into the
// setlist.
//
// Views observe it through one signal per property, sent on every assignment (also when the
// value does not change) and never during construction, and call its operations. Every change
// of the choreography, through an operation or setChoreography(), is an edit: it marks the
// editor dirty, records the previous choreography for undo (at most 50), rebuilds the track
// layout and, while the preview plays, restarts the preview's choreography. An operation that
// writes the choreography several times records several undo steps.
//
// Main thread only. The waveform, thumbnails, duration and tempo are read on pool threads and
// handed back here.
class SongEditorViewModel : public QObject {
    Q_OBJECT

public:
    // What the model needs of the application beyond the song.
    struct Context {
        // The target of save(); not owned, may go away.
        QPointer<VideoPlayerModel> videoModel;
        // The application's effects: their parameter lists shape new events. Not owned.
        QPointer<EffectManager> effectManager;
        // The presets offered by the add-event menus.
        QList<MidiEffectPreset> midiEffectPresets;
        // Keeps the preview volume; the preview's effect manager reads the camera presets here.
        UserDefaults* store = nullptr;
        // The preview player's sound output (none: the real one).
        AudioSinkFactory audioSinks;
    };

    static constexpr double defaultSongDuration = 60;
    static constexpr double defaultZoomLevel = 80;
    static constexpr double defaultPreviewVolume = 0.7;
    static constexpr double thumbnailStripHeight = 40;
    // A detected tempo this confident switches snapping on with the beats grid.
    static constexpr double confidentTempo = 0.4;
    static constexpr double zoomResolutionDelaySeconds = 0.1;
    static const QString previewVolumeKey; // "editorPreviewVolume"

    // Opens on the Choreography tab when `opensOnChoreographyTab`, else on the MIDI tab. A
    // plain video song starts reading its duration (then thumbnails and waveform) at once.
    SongEditorViewModel(const Song& song, Context context, bool opensOnChoreographyTab,
                        QObject* parent = nullptr);
    ~SongEditorViewModel() override;

    // --- The song ---
    const QUuid& songID() const { return songID_; }
    const QString& songFilename() const { return songFilename_; }
    const QString& songFilePath() const { return songFilePath_; }
    const std::optional<GeneratorType>& generatorType() const { return generatorType_; }
    const std::optional<QString>& customGeneratorKernelName() const { return customKernelName_; }
    const QUrl& songURL() const { return songURL_; }
    const std::optional<QByteArray>& songBookmarkData() const { return songBookmarkData_; }
    const QList<MidiEffectPreset>& midiEffectPresets() const { return context_.midiEffectPresets; }
    EffectManager* effectManager() const { return context_.effectManager; }

    // Timeline length in seconds: a video's duration once read, else 60.
    double songDuration() const { return songDuration_; }

    // --- The MIDI settings being edited ---
    const QString& editName() const { return editName_; }
    void setEditName(const QString& name);
    int editNote() const { return editNote_; }
    void setEditNote(int note);
    const std::optional<int>& editStopNote() const { return editStopNote_; }
    void setEditStopNote(std::optional<int> note);
    bool editIsLooping() const { return editIsLooping_; }
    void setEditIsLooping(bool isLooping);
    // The stop note is the trigger note (the note then toggles the song).
    bool isStopNoteSameAsTrigger() const;
    // A MIDI setting differs from the song as opened or last saved.
    bool hasMetadataChanges() const;
    // Something would be lost by closing without saving.
    bool hasUnsavedChanges() const { return isChoreographyDirty_ || hasMetadataChanges(); }

    SongDetailTab selectedTab() const { return selectedTab_; }
    void setSelectedTab(SongDetailTab tab);

    // --- The choreography and the undo history ---
    const Choreography& choreography() const { return choreography_; }
    // An edit: replaces the working choreography.
    void setChoreography(const Choreography& choreography);
    bool isChoreographyDirty() const { return isChoreographyDirty_; }
    const Choreography& originalChoreography() const { return originalChoreography_; }
    const ChoreographyHistory& history() const { return history_; }
    void undo();
    void redo();
    const std::optional<ChoreographyEvent>& clipboard() const { return clipboard_; }
    // The event, or its curve, in the working choreography; null when there is none. Valid until
    // the next edit.
    const ChoreographyEvent* findEvent(const QUuid& eventID) const;
    const ParameterCurve* findCurve(const QUuid& eventID, const QString& curveID) const;

    // --- Editing (each records the undo steps its comment names) ---
    // A whole-beat span when snapping is on with a tempo; otherwise the span as it is.
    double snapTime(double t) const;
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
    // Positions and values are kept within 0…1; a curve's keyframes stay in position order.
    // addKeyframe: 2 steps (add, sort). updateKeyframe: 3 (position, value, sort).
    // removeKeyframe: 1, refused when it would leave the curve empty.
    void addKeyframe(const QUuid& eventID, const QString& curveID, double position, float value);
    void updateKeyframe(const QUuid& eventID, const QString& curveID, int index, double position,
                        float value);
    void removeKeyframe(const QUuid& eventID, const QString& curveID, int index);
    // The edits between these two are one undo step (a keyframe handle's whole drag).
    void beginEditGroup() { history_.beginGroup(); }
    void endEditGroup() { history_.endGroup(); }

    // --- Presets ---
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

    // --- Selection and view settings, written by the views ---
    const std::optional<QUuid>& selectedEventID() const { return selectedEventID_; }
    void setSelectedEventID(std::optional<QUuid> eventID);
    const std::optional<int>& selectedKeyframeIndex() const { return selectedKeyframeIndex_; }
    void setSelectedKeyframeIndex(std::optional<int> index);
    const std::optional<QString>& selectedCurveID() const { return selectedCurveID_; }
    void setSelectedCurveID(std::optional<QString> curveID);
    // Asks the timeline to bring an event into view; set whenever an operation makes one.
    const std::optional<QUuid>& scrollToEventID() const { return scrollToEventID_; }
    void setScrollToEventID(std::optional<QUuid> eventID);
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double pointsPerSecond);
    bool isFollowPlayhead() const { return isFollowPlayhead_; }
    void setIsFollowPlayhead(bool isFollowing);
    double scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(double points);
    double timelineCanvasWidth() const { return timelineCanvasWidth_; }
    void setTimelineCanvasWidth(double points);
    bool isVideoPreviewVisible() const { return isVideoPreviewVisible_; }
    void setIsVideoPreviewVisible(bool isVisible);
    const std::optional<double>& hoverTime() const { return hoverTime_; }
    void setHoverTime(std::optional<double> seconds);
    double hoverMouseX() const { return hoverMouseX_; }
    void setHoverMouseX(double x);

    // --- Tracks ---
    const QList<TrackGroup>& activeTrackLayout() const { return activeTrackLayout_; }
    void rebuildTrackLayout();
    const QSet<QString>& expandedTrackIDs() const { return expandedTrackIDs_; }
    void toggleTrackExpanded(const QString& effectID);
    double trackYOffset(const QString& effectID) const;
    double totalTrackHeight() const;

    // --- Tempo and grid ---
    // Written into the choreography by save(). Kept within 1…999 when set.
    const std::optional<double>& bpm() const { return bpm_; }
    void setBpm(std::optional<double> bpm);
    bool hasBPM() const { return bpm_ && *bpm_ != 0; }
    int beatsPerBar() const { return beatsPerBar_; }
    // At least 1.
    void setBeatsPerBar(int beatsPerBar);
    bool isSnapToGrid() const { return isSnapToGrid_; }
    void setIsSnapToGrid(bool isSnapping);
    GridMode gridMode() const { return gridMode_; }
    void setGridMode(GridMode mode);
    // Of the last tempo detection, 0…1; 0 after one that found nothing.
    const std::optional<double>& beatDetectionConfidence() const { return beatConfidence_; }
    bool isDetectingBPM() const { return isDetectingBPM_; }
    // Detects the tempo from the waveform's signal (the toolbar's button): the result is
    // adopted; above 0.4 confidence snapping goes on with the beats grid.
    void runBeatDetection();
    // What a detection found: the tempo and its confidence (0 when none was found). Above 0.4
    // confidence snapping goes on with the beats grid; a detection the editor started by itself
    // adopts only such a confident tempo.
    void adoptDetectedTempo(const std::optional<BeatDetectionResult>& result, bool isAutomatic);
    // The waveform's bucket count for a zoom: one bucket per two points of timeline, at least
    // 100, and never more than the longest song read has samples.
    static qint64 waveformBucketCount(double zoomLevel, double songDuration);

    // --- Preview ---
    double playheadPosition() const { return playheadPosition_; }
    // The views keep it within 0…songDuration and call seek() after.
    void setPlayheadPosition(double seconds);
    bool isPlaying() const { return isPlaying_; }
    void startPreview();
    void stopPreview();
    // One step of the preview clock (1/30 s).
    void previewTick();
    // Moves the player; a paused preview shows the choreography at the time at once. The
    // playhead is the caller's to set.
    void seek(double seconds);
    // 0…1, kept in the settings store under "editorPreviewVolume".
    double previewVolume() const { return previewVolume_; }
    void setPreviewVolume(double volume);
    // The preview's picture, drawn through previewEffectManager(); null without one.
    std::shared_ptr<TextureSource> previewTextureSource() const;
    std::shared_ptr<EffectManager> previewEffectManager() const;
    EditorPreview& preview() const { return *preview_; }

    // --- Media ---
    WaveformProvider& waveformProvider() const { return *waveformProvider_; }
    ThumbnailStripProvider& thumbnailProvider() const { return *thumbnailProvider_; }

    // --- Save and revert ---
    // Writes the tempo into the choreography (2 steps), then the choreography, name, note, stop
    // note and looping flag into the setlist's song; the editor is clean and onSaveComplete
    // runs. Nothing when the song is no longer in the setlist.
    void save();
    // Back to the song as opened or last saved (1 step); clears the selection.
    void revert();
    // Run last by a successful save (the window manager closes the editor).
    void setOnSaveComplete(std::function<void()> action) { onSaveComplete_ = std::move(action); }

    // Stops the preview and releases the player, the file access and the media reading. Safe
    // to call more than once.
    void teardown();

Q_SIGNALS:
    void songDurationChanged();
    void editNameChanged();
    void editNoteChanged();
    void editStopNoteChanged();
    void editIsLoopingChanged();
    // An edit field, or the values they are compared with, changed.
    void hasMetadataChangesChanged();
    void selectedTabChanged();
    void choreographyChanged();
    void isChoreographyDirtyChanged();
    void playheadPositionChanged();
    void isPlayingChanged();
    void zoomLevelChanged();
    void isFollowPlayheadChanged();
    void selectedEventIDChanged();
    void selectedKeyframeIndexChanged();
    void selectedCurveIDChanged();
    void scrollToEventIDChanged();
    void scrollOffsetChanged();
    void timelineCanvasWidthChanged();
    void expandedTrackIDsChanged();
    void bpmChanged();
    void beatsPerBarChanged();
    void isSnapToGridChanged();
    void gridModeChanged();
    void beatDetectionConfidenceChanged();
    void isDetectingBPMChanged();
    void previewVolumeChanged();
    void previewTextureSourceChanged();
    void isVideoPreviewVisibleChanged();
    void hoverTimeChanged();
    void hoverMouseXChanged();
    void activeTrackLayoutChanged();

private:
    // Stores a property's new value and announces it (also when it did not change).
    template <class T, class Value>
    void assign(T& field, Value&& value, void (SongEditorViewModel::*notify)()) {
        field = std::forward<Value>(value);
        Q_EMIT(this->*notify)();
    }
    // The choreography changed from `previous`: dirty, undo step, layout, preview.
    void commitEdit(const Choreography& previous);
    void setIsChoreographyDirty(bool isDirty);
    void setIsPlaying(bool isPlaying);
    void setSongDuration(double seconds);
    void setBeatDetectionConfidence(std::optional<double> confidence);
    void setIsDetectingBPM(bool isDetecting);
    void selectNewEvent(const QUuid& eventID);
    void appendEvent(const ChoreographyEvent& event);
    // A new event of the effect at the playhead, `length` long or what is left of the song (at
    // least 0.1 s).
    ChoreographyEvent eventAtPlayhead(const QString& effectID, double length) const;
    // Finds the event (and curve) and hands a copy to `change`; the changed choreography is then
    // committed. False when the event or curve is missing.
    bool changeEvent(const QUuid& eventID, const std::function<void(ChoreographyEvent&)>& change);
    bool changeCurve(const QUuid& eventID, const QString& curveID,
                     const std::function<void(ParameterCurve&)>& change);
    void detectTempo(bool isAutomatic);
    void waveformSignalArrived();
    void requestWaveformResolution();
    void loadDuration();
    void applyPreviewVolume();
    void restoreStoredVolume();

    Context context_;
    QUuid songID_;
    QString songFilename_;
    QString songFilePath_;
    std::optional<GeneratorType> generatorType_;
    std::optional<QString> customKernelName_;
    QUrl songURL_;
    std::optional<QByteArray> songBookmarkData_;
    double songDuration_ = defaultSongDuration;

    QString editName_;
    int editNote_ = 0;
    std::optional<int> editStopNote_;
    bool editIsLooping_ = false;
    QString originalName_;
    int originalNote_ = 0;
    std::optional<int> originalStopNote_;
    bool originalIsLooping_ = false;
    SongDetailTab selectedTab_ = SongDetailTab::choreography;

    Choreography choreography_;
    Choreography originalChoreography_;
    bool isChoreographyDirty_ = false;
    ChoreographyHistory history_;
    bool isUndoing_ = false;
    std::optional<ChoreographyEvent> clipboard_;

    std::optional<QUuid> selectedEventID_;
    std::optional<int> selectedKeyframeIndex_;
    std::optional<QString> selectedCurveID_;
    std::optional<QUuid> scrollToEventID_;
    double zoomLevel_ = defaultZoomLevel;
    bool isFollowPlayhead_ = true;
    double scrollOffset_ = 0;
    double timelineCanvasWidth_ = 800;
    bool isVideoPreviewVisible_ = true;
    std::optional<double> hoverTime_;
    double hoverMouseX_ = 0;

    QList<TrackGroup> activeTrackLayout_;
    QSet<QString> expandedTrackIDs_;

    std::optional<double> bpm_;
    int beatsPerBar_ = 4;
    bool isSnapToGrid_ = false;
    GridMode gridMode_ = GridMode::time;
    std::optional<double> beatConfidence_;
    bool isDetectingBPM_ = false;

    double playheadPosition_ = 0;
    bool isPlaying_ = false;
    double previewVolume_ = defaultPreviewVolume;
    QTimer previewTimer_;
    std::unique_ptr<EditorPreview> preview_;

    std::unique_ptr<WaveformProvider> waveformProvider_;
    std::unique_ptr<ThumbnailStripProvider> thumbnailProvider_;
    CancellableTask zoomResolutionTask_;
    std::optional<CancelToken> durationToken_;
    bool isTornDown_ = false;

    QPointer<CameraPresetManager> cameraPresetManager_;
    std::function<void()> onSaveComplete_;
};
