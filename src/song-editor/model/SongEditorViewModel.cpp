/*
 * Builds the editor's parts around one song, links document edits to the timeline rows and the
 * preview, and runs the work that spans several parts. Edits gather in document_, tempo_ and
 * midiSettings_; save() combines them into one SongEdits for the setlist, and revert() puts each
 * of them back.
 */
#include "song-editor/model/SongEditorViewModel.h"

#include "playback/Song.h"

// Members initialise in the order the header declares them, so a part may refer to those declared
// above it: media_ needs tempo_ and viewport_, and editing_ needs transport_ and media_. Moving a
// declaration can hand out a part that is not yet built.
SongEditorViewModel::SongEditorViewModel(const Song& song, Context context,
                                         bool opensOnChoreographyTab, QObject* parent)
    : QObject(parent), context_(std::move(context)), song_(song), midiSettings_(song),
      document_(song.choreography.value_or(Choreography{})), tempo_(document_.choreography()),
      tracks_(document_), media_(song, tempo_, viewport_),
      transport_(song, document_, media_,
                 {*context_.store, context_.audioSinks,
                  context_.videoModel ? context_.videoModel->generatorSources()
                                      : GeneratorSources::withoutLibraries()}),
      editing_({document_, selection_, tempo_, transport_, media_, context_.effectManager}),
      selectedTab_(opensOnChoreographyTab ? SongDetailTab::choreography
                                          : SongDetailTab::midiPlayback) {
    Q_ASSERT(context_.store);
    // Every edit: the rows follow the choreography, and a playing preview plays it.
    connect(&document_, &ChoreographyDocument::edited, &tracks_,
            &TimelineTracks::rebuildTrackLayout);
    connect(&document_, &ChoreographyDocument::edited, &transport_, &PreviewTransport::followEdit);
}

SongEditorViewModel::~SongEditorViewModel() {
    teardown();
}

void SongEditorViewModel::setSelectedTab(SongDetailTab tab) {
    selectedTab_ = tab;
    Q_EMIT selectedTabChanged();
}

void SongEditorViewModel::setIsVideoPreviewVisible(bool isVisible) {
    isVideoPreviewVisible_ = isVisible;
    Q_EMIT isVideoPreviewVisibleChanged();
}

bool SongEditorViewModel::hasUnsavedChanges() const {
    return document_.isChoreographyDirty() || midiSettings_.hasMetadataChanges();
}

void SongEditorViewModel::save() {
    VideoPlayerModel* videoModel = context_.videoModel;
    if (!videoModel || !videoModel->setlist().song(song_.songID))
        return;
    Choreography tempo = document_.choreography();
    tempo.bpm = tempo_.bpm();
    document_.setChoreography(tempo);
    // The copy already holds the new bpm, so this second step changes the bar length without
    // undoing the first.
    tempo.beatsPerBar = tempo_.beatsPerBar();
    document_.setChoreography(tempo);

    const bool isSaved = videoModel->editor().saveEditedSong(
        song_.songID,
        SongEdits{document_.choreography(), midiSettings_.editName(), midiSettings_.editNote(),
                  midiSettings_.editStopNote(), midiSettings_.editIsLooping()});
    if (!isSaved)
        return;
    // Both parts count as saved before the callback runs, because the callback may close the
    // editor.
    midiSettings_.markSaved();
    document_.markSaved();
    if (onSaveComplete_)
        onSaveComplete_();
}

void SongEditorViewModel::revert() {
    document_.revert();
    // Runs after the document's own revert and takes the tempo from the same original.
    tempo_.restore(document_.originalChoreography());
    midiSettings_.revert();
    selection_.clear();
}

void SongEditorViewModel::teardown() {
    if (isTornDown_)
        return;
    // Set before the work, so the destructor's call does nothing after an explicit teardown.
    isTornDown_ = true;
    transport_.release();
    media_.cancel();
}
