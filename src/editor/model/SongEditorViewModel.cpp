/*
 * Copies a song's settings into editable fields with originals beside them, connects the preview
 * clock and the waveform, and carries property writes to the views. Setters go through assign(),
 * which stores first and signals second, so a slot already reads the new value. Unsaved MIDI
 * settings are found by comparing fields with originals. The track layout is derived from the
 * choreography, and track positions from that layout together with the set of expanded tracks.
 */
#include "editor/model/SongEditorViewModel.h"

#include "audio/WaveformProvider.h"
#include "editor/model/ThumbnailStripProvider.h"
#include "editor/preview/EditorPreview.h"
#include "platform/UserDefaults.h"
#include "playback/Song.h"
#include "render/CameraPresetManager.h"
#include "render/EffectManager.h"

#include <algorithm>
#include <cmath>

const QString SongEditorViewModel::previewVolumeKey = QStringLiteral("editorPreviewVolume");

// The edit fields and their originals start from the same song values, so hasMetadataChanges() is
// false at first.
SongEditorViewModel::SongEditorViewModel(const Song& song, Context context,
                                         bool opensOnChoreographyTab, QObject* parent)
    : QObject(parent), context_(std::move(context)), songID_(song.id),
      songFilename_(song.displayName()), songFilePath_(song.url.path()),
      generatorType_(song.generatorType), customKernelName_(song.customGeneratorKernelName),
      songURL_(song.url), songBookmarkData_(song.bookmarkData), editName_(song.name),
      editNote_(song.note), editStopNote_(song.stopNote), editIsLooping_(song.isLooping),
      originalName_(song.name), originalNote_(song.note), originalStopNote_(song.stopNote),
      originalIsLooping_(song.isLooping),
      selectedTab_(opensOnChoreographyTab ? SongDetailTab::choreography
                                          : SongDetailTab::midiPlayback),
      choreography_(song.choreography.value_or(Choreography{})),
      waveformProvider_(std::make_unique<WaveformProvider>()),
      thumbnailProvider_(std::make_unique<ThumbnailStripProvider>()) {
    // The preview below dereferences the store, so the caller has to supply one.
    Q_ASSERT(context_.store);
    // A bar needs at least one beat.
    if (choreography_.beatsPerBar < 1)
        choreography_.beatsPerBar = 4;
    // Taken after the correction above, so both copies agree: a stored bar length of 0 becomes 4
    // in each and does not look like an edit.
    originalChoreography_ = choreography_;
    bpm_ = choreography_.bpm;
    beatsPerBar_ = choreography_.beatsPerBar;
    activeTrackLayout_ = TrackLayout::build(choreography_);

    preview_ = std::make_unique<EditorPreview>(song, *context_.store, context_.audioSinks);
    restoreStoredVolume();
    // The division is in whole milliseconds, so the interval is 33 ms. The timer is only set up
    // here, not started.
    previewTimer_.setInterval(std::chrono::milliseconds(1000) / 30);
    connect(&previewTimer_, &QTimer::timeout, this, &SongEditorViewModel::previewTick);

    connect(waveformProvider_.get(), &WaveformProvider::rawSamplesChanged, this,
            &SongEditorViewModel::waveformSignalArrived);
    // assign() signals equal values too, so setting the same zoom again also ends up in this slot.
    connect(this, &SongEditorViewModel::zoomLevelChanged, this,
            &SongEditorViewModel::requestWaveformResolution);
    // A generator song skips this and starts with the default timeline of 60 s.
    if (!song.isGeneratorSong())
        loadDuration();
}

// Runs before the members are destroyed, so teardown() can still use the preview and the
// providers. The destructor belongs in this file because their unique_ptr members need the
// complete types to delete them.
SongEditorViewModel::~SongEditorViewModel() {
    teardown();
}

// --- MIDI settings ---

void SongEditorViewModel::setEditName(const QString& name) {
    assign(editName_, name, &SongEditorViewModel::editNameChanged);
    // Sent after the field is stored, so a slot that calls hasMetadataChanges() compares the new
    // name. The three setters below keep the same order.
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditNote(int note) {
    assign(editNote_, note, &SongEditorViewModel::editNoteChanged);
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditStopNote(std::optional<int> note) {
    assign(editStopNote_, note, &SongEditorViewModel::editStopNoteChanged);
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditIsLooping(bool isLooping) {
    assign(editIsLooping_, isLooping, &SongEditorViewModel::editIsLoopingChanged);
    Q_EMIT hasMetadataChangesChanged();
}

// Without a stop note this is false, whatever the trigger note is; trigger 60 with stop note 60
// gives true.
bool SongEditorViewModel::isStopNoteSameAsTrigger() const {
    return editStopNote_ && *editStopNote_ == editNote_;
}

// Compares values instead of keeping a flag, so typing the old name back makes the song unchanged
// again. A stop note going from none to 0 counts as a change, as an empty optional differs from
// one holding 0.
bool SongEditorViewModel::hasMetadataChanges() const {
    return editName_ != originalName_ || editNote_ != originalNote_ ||
           editStopNote_ != originalStopNote_ || editIsLooping_ != originalIsLooping_;
}

void SongEditorViewModel::setSelectedTab(SongDetailTab tab) {
    assign(selectedTab_, tab, &SongEditorViewModel::selectedTabChanged);
}

// --- Selection and view settings ---

void SongEditorViewModel::setSelectedEventID(std::optional<QUuid> eventID) {
    assign(selectedEventID_, eventID, &SongEditorViewModel::selectedEventIDChanged);
}

void SongEditorViewModel::setSelectedKeyframeIndex(std::optional<int> index) {
    assign(selectedKeyframeIndex_, index, &SongEditorViewModel::selectedKeyframeIndexChanged);
}

void SongEditorViewModel::setSelectedCurveID(std::optional<QString> curveID) {
    assign(selectedCurveID_, std::move(curveID), &SongEditorViewModel::selectedCurveIDChanged);
}

// A repeated ID signals again, so the same event can be asked for twice in a row.
void SongEditorViewModel::setScrollToEventID(std::optional<QUuid> eventID) {
    assign(scrollToEventID_, eventID, &SongEditorViewModel::scrollToEventIDChanged);
}

void SongEditorViewModel::setZoomLevel(double pointsPerSecond) {
    assign(zoomLevel_, pointsPerSecond, &SongEditorViewModel::zoomLevelChanged);
}

void SongEditorViewModel::setIsFollowPlayhead(bool isFollowing) {
    assign(isFollowPlayhead_, isFollowing, &SongEditorViewModel::isFollowPlayheadChanged);
}

// An equal offset is signalled as well, so a directly connected slot that writes the offset back
// needs its own stop condition or it recurses.
void SongEditorViewModel::setScrollOffset(double points) {
    assign(scrollOffset_, points, &SongEditorViewModel::scrollOffsetChanged);
}

void SongEditorViewModel::setTimelineCanvasWidth(double points) {
    assign(timelineCanvasWidth_, points, &SongEditorViewModel::timelineCanvasWidthChanged);
}

void SongEditorViewModel::setIsVideoPreviewVisible(bool isVisible) {
    assign(isVideoPreviewVisible_, isVisible, &SongEditorViewModel::isVideoPreviewVisibleChanged);
}

void SongEditorViewModel::setHoverTime(std::optional<double> seconds) {
    assign(hoverTime_, seconds, &SongEditorViewModel::hoverTimeChanged);
}

void SongEditorViewModel::setHoverMouseX(double x) {
    assign(hoverMouseX_, x, &SongEditorViewModel::hoverMouseXChanged);
}

// --- Tracks ---

void SongEditorViewModel::rebuildTrackLayout() {
    // Only the layout is replaced; expandedTrackIDs_ keeps its entries across a rebuild.
    assign(activeTrackLayout_, TrackLayout::build(choreography_),
           &SongEditorViewModel::activeTrackLayoutChanged);
}

void SongEditorViewModel::toggleTrackExpanded(const QString& effectID) {
    // remove() tells whether the ID was in the set: if so, the track is now collapsed, otherwise
    // it is inserted and expanded.
    if (!expandedTrackIDs_.remove(effectID))
        expandedTrackIDs_.insert(effectID);
    Q_EMIT expandedTrackIDsChanged();
}

double SongEditorViewModel::trackYOffset(const QString& effectID) const {
    // Worked out on each call from the layout and the expanded set, so a view that keeps the
    // result has to refresh it on both activeTrackLayoutChanged and expandedTrackIDsChanged.
    return TrackLayout::trackYOffset(activeTrackLayout_, expandedTrackIDs_, effectID);
}

double SongEditorViewModel::totalTrackHeight() const {
    return TrackLayout::totalHeight(activeTrackLayout_, expandedTrackIDs_);
}

// --- Tempo and grid ---

void SongEditorViewModel::setBpm(std::optional<double> bpm) {
    // No tempo clears the field; a given one passes through saneBpm(), whose result is stored.
    // choreography_ is not touched here, so changing the tempo adds no undo step.
    assign(bpm_, bpm ? Choreography::saneBpm(*bpm) : std::nullopt,
           &SongEditorViewModel::bpmChanged);
}

void SongEditorViewModel::setBeatsPerBar(int beatsPerBar) {
    // 0 or -3 becomes 1 here, whereas the constructor replaces a bar length below 1 with 4.
    assign(beatsPerBar_, std::max(1, beatsPerBar), &SongEditorViewModel::beatsPerBarChanged);
}

void SongEditorViewModel::setIsSnapToGrid(bool isSnapping) {
    assign(isSnapToGrid_, isSnapping, &SongEditorViewModel::isSnapToGridChanged);
}

void SongEditorViewModel::setGridMode(GridMode mode) {
    assign(gridMode_, mode, &SongEditorViewModel::gridModeChanged);
}

void SongEditorViewModel::setBeatDetectionConfidence(std::optional<double> confidence) {
    assign(beatConfidence_, confidence, &SongEditorViewModel::beatDetectionConfidenceChanged);
}

void SongEditorViewModel::setIsDetectingBPM(bool isDetecting) {
    assign(isDetectingBPM_, isDetecting, &SongEditorViewModel::isDetectingBPMChanged);
}

void SongEditorViewModel::setSongDuration(double seconds) {
    // TimelineStrip repaints on this signal and reads the new length at its next scrub, so the
    // field must be set first.
    assign(songDuration_, seconds, &SongEditorViewModel::songDurationChanged);
}
