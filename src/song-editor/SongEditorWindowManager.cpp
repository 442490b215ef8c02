/*
 * Creates, replaces and takes down the editor's window, view model and key handler as one set.
 * Opening goes through resolveUnsavedChanges, then closeEditor, and only then builds the new set.
 * An editor can end by the user closing the window, by a finished save or by a call to
 * closeEditor; all of these meet in forgetEditor, which clears the shared state and tells
 * listeners.
 */
#include "song-editor/SongEditorWindowManager.h"

#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "render/OverlayCompositeProvider.h"
#include "song-editor/EditorKeyHandler.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/SongEditorWindow.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "triggers/MidiEffectPresetStore.h"

#include <QAction>

SongEditorWindowManager::SongEditorWindowManager(UserDefaults& store, VideoPlayerModel& videoModel,
                                                 EffectManager& effectManager,
                                                 std::weak_ptr<OverlayCompositeProvider> overlays,
                                                 QObject* parent)
    : QObject(parent), store_(store), videoModel_(videoModel), effectManager_(effectManager),
      overlays_(std::move(overlays)), question_(std::make_unique<UnsavedChangesMessageBox>()) {}

SongEditorWindowManager::~SongEditorWindowManager() {
    closeEditor();
}

void SongEditorWindowManager::setUnsavedChangesQuestion(
    std::unique_ptr<UnsavedChangesQuestion> question) {
    question_ = std::move(question);
}

SongEditorWindow* SongEditorWindowManager::editorWindow() const {
    return editorWindow_;
}

SongEditorViewModel* SongEditorWindowManager::editorViewModel() const {
    return editorViewModel_;
}

bool SongEditorWindowManager::openEditor(const QList<QUuid>& songIDs, SongDetailTab tab) {
    if (songIDs.isEmpty())
        return false;
    const Song* song = videoModel_.setlist().song(songIDs.first());
    if (!song)
        return false;
    const QList<MidiEffectPreset> presets =
        presetStore_ ? presetStore_->presets() : QList<MidiEffectPreset>();
    // The song is copied because the pointer leads into the setlist, and saving the previous
    // editor's changes may alter that list before the new editor is built.
    return openEditor(Song(*song), presets, tab == SongDetailTab::choreography);
}

bool SongEditorWindowManager::openEditor(const Song& song, const QList<MidiEffectPreset>& presets,
                                         bool opensOnChoreographyTab) {
    // An editor already open keeps its tab, its presets and its unsaved work; this call's tab and
    // presets are not applied.
    if (isEditorOpen_ && editingSongID_ == song.id) {
        editorWindow_->show();
        editorWindow_->raise();
        editorWindow_->activateWindow();
        return true;
    }
    // The question comes before anything is taken down, so a cancel leaves the old editor as it
    // was. closeEditor itself does not ask.
    if (!resolveUnsavedChanges())
        return false;
    closeEditor();

    editorViewModel_ = new SongEditorViewModel(
        song,
        SongEditorViewModel::Context{&videoModel_, &effectManager_, presets, &store_, audioSinks_},
        opensOnChoreographyTab);
    editorViewModel_->editing().setCameraPresetManager(&effectManager_.cameraPresetManager());
    editorViewModel_->setOnSaveComplete([self = QPointer(this)] {
        // A save asked for by the closing question lets that close go on by itself.
        if (self && !self->isSavingBeforeClose_)
            self->closeEditor();
    });

    auto* window = new SongEditorWindow(song.name);
    // The manager deletes the window itself with deleteLater, whichever way it closes.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setCloseGuard([this] { return resolveUnsavedChanges(); });
    window->setContent(new SongEditorView(*editorViewModel_, overlays_.lock()));
    // Queued, so the window is let go only after its close event has finished.
    connect(
        window, &SongEditorWindow::closed, window, [this, window] { editorWindowDidClose(window); },
        Qt::QueuedConnection);
    // The model is also the receiver, so the connection ends with it and the captured pointer is
    // not used afterwards.
    connect(window->saveAction(), &QAction::triggered, editorViewModel_,
            [model = editorViewModel_.data()] {
                // With nothing to save, Ctrl+S does nothing and so does not close the editor.
                if (model->hasUnsavedChanges())
                    model->save();
            });
    keyHandler_ = std::make_unique<EditorKeyHandler>(*editorViewModel_, *window);
    editorWindow_ = window;
    window->show();
    window->raise();
    window->activateWindow();
    // Comes last, so listeners find the new window and view model in place.
    setOpen(song.id);
    return true;
}

bool SongEditorWindowManager::resolveUnsavedChanges() {
    if (!editorViewModel_ || !editorViewModel_->hasUnsavedChanges())
        return true;
    switch (question_->ask(editorWindow_, editorViewModel_->midiSettings().editName())) {
    case UnsavedChangesQuestion::Answer::save:
        // If the save completes within this call, its callback would close the editor and leave
        // editorViewModel_ null for the check below. The flag holds that off.
        isSavingBeforeClose_ = true;
        editorViewModel_->save();
        isSavingBeforeClose_ = false;
        // A song no longer in the setlist cannot be saved: the editor stays.
        return !editorViewModel_->hasUnsavedChanges();
    case UnsavedChangesQuestion::Answer::discard:
        // The changes stay in the model; they go when the caller closes the editor.
        return true;
    case UnsavedChangesQuestion::Answer::cancel:
        return false;
    }
    return false;
}

void SongEditorWindowManager::closeEditor() {
    // Kept aside because forgetEditor clears editorWindow_. Clearing it first also makes the
    // window's later closed notice count as stale.
    QPointer<SongEditorWindow> window = editorWindow_;
    forgetEditor();
    if (window) {
        window->setCloseGuard({});
        window->close();
        window->deleteLater();
    }
}

void SongEditorWindowManager::editorWindowDidClose(SongEditorWindow* window) {
    // The notice of a window that was already let go (replaced or closed by the manager).
    if (window != editorWindow_)
        return;
    forgetEditor();
    window->deleteLater();
}

void SongEditorWindowManager::forgetEditor() {
    // The key handler was built on the model and the window, so it goes before either of them.
    keyHandler_.reset();
    if (editorViewModel_) {
        editorViewModel_->teardown();
        editorViewModel_->deleteLater();
    }
    editorViewModel_ = nullptr;
    editorWindow_ = nullptr;
    // Listeners hear nothing when no editor was open, for example when the manager is destroyed
    // idle.
    if (isEditorOpen_ || editingSongID_)
        setOpen(std::nullopt);
}

void SongEditorWindowManager::setOpen(std::optional<QUuid> songID) {
    isEditorOpen_ = songID.has_value();
    // Sent before the song ID changes: on opening, a listener that reads editingSongID() here
    // still finds it empty.
    Q_EMIT isEditorOpenChanged();
    editingSongID_ = songID;
    Q_EMIT editingSongIDChanged();
}
