#pragma once

#include "platform/media/AudioSink.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "song-editor/UnsavedChangesQuestion.h"
#include "song-editor/model/SongDetailTab.h"
#include "triggers/MidiEffectPreset.h"
#include "triggers/MidiEffectPresetStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

class EditorKeyHandler;
class OverlayCompositeProvider;
class SongEditorViewModel;
class SongEditorWindow;
class UserDefaults;
struct Song;

// The one song editor window of the application: at most one song is edited at a time, in a
// window of its own beside the main window. Opening the song that is open brings its window
// forward; opening another song replaces the editor. Unsaved work is never dropped in silence:
// replacing or closing an editor with unsaved changes asks to save, discard or cancel. A
// successful save closes the editor. Main thread.
class SongEditorWindowManager : public QObject {
    Q_OBJECT

public:
    // Edits the songs of the video player model with the effects of the effect manager (neither
    // owned); the store keeps the editor's own settings. `overlays` draws the particles and camera
    // of every editor's preview, on a lane of its own (the preview has its own effects); not
    // owned, may be missing.
    SongEditorWindowManager(UserDefaults& store, VideoPlayerModel& videoModel,
                            EffectManager& effectManager,
                            std::weak_ptr<OverlayCompositeProvider> overlays,
                            QObject* parent = nullptr);
    ~SongEditorWindowManager() override;

    // The MIDI effect presets every editor offers, held without owning them. The engine that
    // keeps them is made after this manager, so the application links it once both exist.
    MidiEffectPresetStore* midiEffectPresets() const { return presetStore_; }
    void setMidiEffectPresets(MidiEffectPresetStore* presets) { presetStore_ = presets; }
    // How unsaved changes are asked about (a message box unless replaced).
    void setUnsavedChangesQuestion(std::unique_ptr<UnsavedChangesQuestion> question);
    // The preview players' sound output (none: the real one).
    void setAudioSinks(AudioSinkFactory audioSinks) { audioSinks_ = std::move(audioSinks); }

    bool isEditorOpen() const { return isEditorOpen_; }
    const std::optional<QUuid>& editingSongID() const { return editingSongID_; }
    SongEditorWindow* editorWindow() const;
    SongEditorViewModel* editorViewModel() const;

    // The setlist's way in: opens the editor for the first song of `songIDs` (in the list's
    // order) that the setlist holds, on the tab, with the MIDI effect engine's presets. False
    // when there is no such song or the performer cancelled the unsaved-changes question.
    bool openEditor(const QList<QUuid>& songIDs, SongDetailTab tab);
    // Closes the open editor without asking.
    void closeEditor();
    // True when the open editor may go: nothing unsaved, or the performer saved or discarded.
    bool resolveUnsavedChanges();

Q_SIGNALS:
    void isEditorOpenChanged();
    void editingSongIDChanged();

private:
    // Opens the editor for a copy of the song with these presets.
    bool openEditor(const Song& song, const QList<MidiEffectPreset>& presets,
                    bool opensOnChoreographyTab);
    void editorWindowDidClose(SongEditorWindow* window);
    void forgetEditor();
    void setOpen(std::optional<QUuid> songID);

    UserDefaults& store_;
    VideoPlayerModel& videoModel_;
    EffectManager& effectManager_;
    const std::weak_ptr<OverlayCompositeProvider> overlays_;
    QPointer<MidiEffectPresetStore> presetStore_;
    std::unique_ptr<UnsavedChangesQuestion> question_;
    AudioSinkFactory audioSinks_;

    QPointer<SongEditorWindow> editorWindow_;
    // Deleted later: a save may close the editor from within the model.
    QPointer<SongEditorViewModel> editorViewModel_;
    std::unique_ptr<EditorKeyHandler> keyHandler_;
    bool isEditorOpen_ = false;
    std::optional<QUuid> editingSongID_;
    bool isSavingBeforeClose_ = false;
};
