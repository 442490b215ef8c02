/*
 * Holds the state behind the song editor and signals its changes. Editable copies of the song's
 * fields stand beside the originals, and comparing the two shows whether there is anything to
 * save. Tempo and beats per bar are also kept apart from the choreography until a save. The
 * setters here emit even when the value is the same, so a slot must not write the same property
 * back without a check. The track layout is derived from the choreography and has to be rebuilt
 * whenever that changes.
 */
#include "editor/SongEditorViewModel.h"

#include "audio/WaveformProvider.h"
#include "editor/EditorPreview.h"
#include "editor/ThumbnailStripProvider.h"
#include "platform/UserDefaults.h"
#include "playback/Song.h"
#include "render/CameraPresetManager.h"
#include "render/EffectManager.h"

#include <algorithm>
#include <cmath>

const QString SongEditorViewModel::previewVolumeKey = QStringLiteral("editorPreviewVolume");

// The body reads context_, since the context parameter has been moved from. Edit values and
// originals start out equal, so hasMetadataChanges is false at first.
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
    Q_ASSERT(context_.store);
    // A bar needs at least one beat.
    if (choreography_.beatsPerBar < 1)
        choreography_.beatsPerBar = 4;
    originalChoreography_ = choreography_;
    bpm_ = choreography_.bpm;
    beatsPerBar_ = choreography_.beatsPerBar;
    activeTrackLayout_ = TrackLayout::build(choreography_);

    // Has to exist before restoreStoredVolume, which passes the volume on to it.
    preview_ = std::make_unique<EditorPreview>(song, *context_.store, context_.audioSinks);
    restoreStoredVolume();
    // In whole milliseconds 1000 / 30 is 33, the time between two ticks. The timer itself is
    // started by startPreview.
    previewTimer_.setInterval(std::chrono::milliseconds(1000) / 30);
    connect(&previewTimer_, &QTimer::timeout, this, &SongEditorViewModel::previewTick);

    connect(waveformProvider_.get(), &WaveformProvider::rawSamplesChanged, this,
            &SongEditorViewModel::waveformSignalArrived);
    connect(this, &SongEditorViewModel::zoomLevelChanged, this,
            &SongEditorViewModel::requestWaveformResolution);
    // A generator song gets no duration, thumbnails or waveform from here, since loading all three
    // begins in loadDuration.
    if (!song.isGeneratorSong())
        loadDuration();
}

SongEditorViewModel::~SongEditorViewModel() {
    teardown();
}

// --- MIDI settings ---

void SongEditorViewModel::setEditName(const QString& name) {
    editName_ = name;
    Q_EMIT editNameChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditNote(int note) {
    editNote_ = note;
    Q_EMIT editNoteChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditStopNote(std::optional<int> note) {
    editStopNote_ = note;
    Q_EMIT editStopNoteChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void SongEditorViewModel::setEditIsLooping(bool isLooping) {
    editIsLooping_ = isLooping;
    Q_EMIT editIsLoopingChanged();
    Q_EMIT hasMetadataChangesChanged();
}

// False without a stop note; the optional is tested first because an empty one must not be read.
bool SongEditorViewModel::isStopNoteSameAsTrigger() const {
    return editStopNote_ && *editStopNote_ == editNote_;
}

// Compares with the values from opening or from the last save. Choreography edits do not count
// here; they have isChoreographyDirty_.
bool SongEditorViewModel::hasMetadataChanges() const {
    return editName_ != originalName_ || editNote_ != originalNote_ ||
           editStopNote_ != originalStopNote_ || editIsLooping_ != originalIsLooping_;
}

void SongEditorViewModel::setSelectedTab(SongDetailTab tab) {
    selectedTab_ = tab;
    Q_EMIT selectedTabChanged();
}

// --- Selection and view settings ---

void SongEditorViewModel::setSelectedEventID(std::optional<QUuid> eventID) {
    selectedEventID_ = eventID;
    Q_EMIT selectedEventIDChanged();
}

void SongEditorViewModel::setSelectedKeyframeIndex(std::optional<int> index) {
    selectedKeyframeIndex_ = index;
    Q_EMIT selectedKeyframeIndexChanged();
}

void SongEditorViewModel::setSelectedCurveID(std::optional<QString> curveID) {
    selectedCurveID_ = std::move(curveID);
    Q_EMIT selectedCurveIDChanged();
}

void SongEditorViewModel::setScrollToEventID(std::optional<QUuid> eventID) {
    scrollToEventID_ = eventID;
    Q_EMIT scrollToEventIDChanged();
}

// Until teardown, zoomLevelChanged also reaches requestWaveformResolution, so a new zoom asks for
// a waveform of matching detail.
void SongEditorViewModel::setZoomLevel(double pointsPerSecond) {
    zoomLevel_ = pointsPerSecond;
    Q_EMIT zoomLevelChanged();
}

void SongEditorViewModel::setIsFollowPlayhead(bool isFollowing) {
    isFollowPlayhead_ = isFollowing;
    Q_EMIT isFollowPlayheadChanged();
}

void SongEditorViewModel::setScrollOffset(double points) {
    scrollOffset_ = points;
    Q_EMIT scrollOffsetChanged();
}

void SongEditorViewModel::setTimelineCanvasWidth(double points) {
    timelineCanvasWidth_ = points;
    Q_EMIT timelineCanvasWidthChanged();
}

void SongEditorViewModel::setIsVideoPreviewVisible(bool isVisible) {
    isVideoPreviewVisible_ = isVisible;
    Q_EMIT isVideoPreviewVisibleChanged();
}

void SongEditorViewModel::setHoverTime(std::optional<double> seconds) {
    hoverTime_ = seconds;
    Q_EMIT hoverTimeChanged();
}

void SongEditorViewModel::setHoverMouseX(double x) {
    hoverMouseX_ = x;
    Q_EMIT hoverMouseXChanged();
}

// --- Tracks ---

void SongEditorViewModel::rebuildTrackLayout() {
    activeTrackLayout_ = TrackLayout::build(choreography_);
    Q_EMIT activeTrackLayoutChanged();
}

void SongEditorViewModel::toggleTrackExpanded(const QString& effectID) {
    // remove returns false when the id was not in the set, and only then is it inserted: one call
    // expands a track, the next collapses it.
    if (!expandedTrackIDs_.remove(effectID))
        expandedTrackIDs_.insert(effectID);
    Q_EMIT expandedTrackIDsChanged();
}

// Depends on both the layout and the expanded set, so a stored offset is out of date after either
// of them changes.
double SongEditorViewModel::trackYOffset(const QString& effectID) const {
    return TrackLayout::trackYOffset(activeTrackLayout_, expandedTrackIDs_, effectID);
}

double SongEditorViewModel::totalTrackHeight() const {
    return TrackLayout::totalHeight(activeTrackLayout_, expandedTrackIDs_);
}

// --- Tempo and grid ---

void SongEditorViewModel::setBpm(std::optional<double> bpm) {
    // An empty value clears the tempo, and a number goes through saneBpm first. revert does not
    // come this way: it writes the original tempo to bpm_ directly.
    bpm_ = bpm ? Choreography::saneBpm(*bpm) : std::nullopt;
    Q_EMIT bpmChanged();
}

void SongEditorViewModel::setBeatsPerBar(int beatsPerBar) {
    // Zero and negative counts become 1 here, while the constructor turns such a count in the song
    // into 4.
    beatsPerBar_ = std::max(1, beatsPerBar);
    Q_EMIT beatsPerBarChanged();
}

void SongEditorViewModel::setIsSnapToGrid(bool isSnapping) {
    isSnapToGrid_ = isSnapping;
    Q_EMIT isSnapToGridChanged();
}

void SongEditorViewModel::setGridMode(GridMode mode) {
    gridMode_ = mode;
    Q_EMIT gridModeChanged();
}

// While this is empty no detection has finished, and waveformSignalArrived starts the automatic
// one only then.
void SongEditorViewModel::setBeatDetectionConfidence(std::optional<double> confidence) {
    beatConfidence_ = confidence;
    Q_EMIT beatDetectionConfidenceChanged();
}

void SongEditorViewModel::setIsDetectingBPM(bool isDetecting) {
    isDetectingBPM_ = isDetecting;
    Q_EMIT isDetectingBPMChanged();
}

// Preview ticks, the waveform's bucket count and the length of newly added events all read this
// duration.
void SongEditorViewModel::setSongDuration(double seconds) {
    songDuration_ = seconds;
    Q_EMIT songDurationChanged();
}
