#pragma once

#include "platform/media/AudioSink.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "song-editor/model/ChoreographyDocument.h"
#include "song-editor/model/ChoreographyEditing.h"
#include "song-editor/model/EditedSong.h"
#include "song-editor/model/EditorSelection.h"
#include "song-editor/model/MediaAnalysis.h"
#include "song-editor/model/MidiSettingsEdit.h"
#include "song-editor/model/SongDetailTab.h"
#include "song-editor/preview/PreviewTransport.h"
#include "song-editor/timeline/TempoGrid.h"
#include "song-editor/timeline/TimelineTracks.h"
#include "song-editor/timeline/TimelineViewport.h"
#include "triggers/MidiEffectPreset.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class UserDefaults;
struct Song;

// The model behind the song editor window: an editable copy of one song's choreography and MIDI
// settings, with everything the editor's views show and change. It is a front: it owns the parts
// below, builds them in the order they need each other and links them, holds the window's own
// two settings (the tab shown and whether the preview column is open), and carries the
// operations that span parts: save, revert and teardown. Views take the part they show.
//
// | part          | its one job                                                            |
// |---------------|------------------------------------------------------------------------|
// | song()        | who the song is and where its picture comes from, as opened            |
// | midiSettings()| the name, notes and looping flag being edited                          |
// | document()    | the choreography being edited, with its undo history                   |
// | selection()   | the selected event, curve and keyframe                                 |
// | editing()     | the edits of events and keyframes, also from presets                   |
// | tempo()       | the tempo being edited, snapping and the grid's mode                   |
// | viewport()    | the timeline's zoom, scroll, visible width and the pointer over it     |
// | tracks()      | the timeline's rows by category and which are expanded                 |
// | media()       | the song's length, waveform, thumbnails and detected tempo             |
// | transport()   | the private preview: playhead, play, pause, seek, volume               |
//
// Each part announces each of its properties by a signal of its own, sent on every assignment
// (also when the value does not change) and never during construction. Edits stay here until
// save() writes them into the setlist. Main thread only.
class SongEditorViewModel : public QObject {
    Q_OBJECT

public:
    // What the model needs of the application beyond the song.
    struct Context {
        // The target of save(), and what makes a generator song's picture as the decks show it;
        // not owned, may go away.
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

    // Opens on the Choreography tab when `opensOnChoreographyTab`, else on the MIDI tab. A
    // plain video song starts reading its duration (then thumbnails and waveform) at once.
    SongEditorViewModel(const Song& song, Context context, bool opensOnChoreographyTab,
                        QObject* parent = nullptr);
    ~SongEditorViewModel() override;

    // --- The parts ---
    const EditedSong& song() const { return song_; }
    MidiSettingsEdit& midiSettings() { return midiSettings_; }
    ChoreographyDocument& document() { return document_; }
    EditorSelection& selection() { return selection_; }
    ChoreographyEditing& editing() { return editing_; }
    TempoGrid& tempo() { return tempo_; }
    TimelineViewport& viewport() { return viewport_; }
    TimelineTracks& tracks() { return tracks_; }
    MediaAnalysis& media() { return media_; }
    PreviewTransport& transport() { return transport_; }

    // The presets the add-event menus offer.
    const QList<MidiEffectPreset>& midiEffectPresets() const { return context_.midiEffectPresets; }

    // --- The window's own settings ---
    SongDetailTab selectedTab() const { return selectedTab_; }
    void setSelectedTab(SongDetailTab tab);
    // The preview column is open (not a narrow strip).
    bool isVideoPreviewVisible() const { return isVideoPreviewVisible_; }
    void setIsVideoPreviewVisible(bool isVisible);

    // --- Save and revert ---
    // Something would be lost by closing without saving.
    bool hasUnsavedChanges() const;
    // Writes the tempo into the choreography (2 steps), then the choreography, name, note, stop
    // note and looping flag into the setlist's song; the editor is clean and onSaveComplete
    // runs. Nothing when the song is no longer in the setlist; the edits stay unsaved when the
    // setlist refuses them (a project being read: the setlist editor says so).
    void save();
    // Back to the song as opened or last saved (1 step); clears the selection.
    void revert();
    // Run last by a successful save (the window manager closes the editor).
    void setOnSaveComplete(std::function<void()> action) { onSaveComplete_ = std::move(action); }

    // Stops the preview and releases the player, the file access and the media reading. Safe
    // to call more than once.
    void teardown();

Q_SIGNALS:
    void selectedTabChanged();
    void isVideoPreviewVisibleChanged();

private:
    Context context_;
    const EditedSong song_;
    MidiSettingsEdit midiSettings_;
    ChoreographyDocument document_;
    EditorSelection selection_;
    TempoGrid tempo_;
    TimelineViewport viewport_;
    TimelineTracks tracks_;
    MediaAnalysis media_;
    PreviewTransport transport_;
    ChoreographyEditing editing_;

    SongDetailTab selectedTab_;
    bool isVideoPreviewVisible_ = true;
    std::function<void()> onSaveComplete_;
    bool isTornDown_ = false;
};
