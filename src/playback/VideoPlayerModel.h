#pragma once

#include "platform/HostClock.h"
#include "platform/media/AudioSink.h"
#include "playback/Arming.h"
#include "playback/AudioOutput.h"
#include "playback/DeckController.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/GeneratorSources.h"
#include "playback/OptimizedCopies.h"
#include "playback/PlaybackClock.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "playback/ProjectDocument.h"
#include "playback/Setlist.h"
#include "playback/SetlistEditor.h"
#include "playback/StageState.h"
#include "playback/StandbyDeck.h"
#include "playback/VideoAccess.h"
#include "triggers/SongTriggerTarget.h"

#include <QObject>

#include <memory>

class AudioMappingList;
class AudioOutputDeviceList;
class ChoreographyEngine;
class EffectManager;
class FileDialogs;
class MidiEffectEngine;
class MidiEffectLists;
class UserDefaults;

// The hub of playback, one for the whole run, on the main thread. It owns the parts that each
// keep one job — the setlist and its edits, the file access of its videos, the playback
// settings, the sound output, the decks with their state, arming and the standby preroll, the
// MIDI-thread fast path, the playback clock, the pictures of generator songs, the controller that
// starts and stops songs, and the project file — builds them in the order they need each other,
// and hands them the event log and the links to the managers playback works with. Callers take
// the part they need; the operations the trigger router and the commands call by name are
// forwarded here.
class VideoPlayerModel : public QObject, public SongTriggerTarget {
    Q_OBJECT

public:
    // What the model reads of the machine; tests put their own clock, sound outputs, device
    // list and file dialogs here.
    struct Platform {
        const Clock* clock = &HostClock::shared();
        AudioSinkFactory audioSinks{};                         // none: the real sound output
        std::shared_ptr<AudioOutputDeviceList> audioDevices{}; // none: the system's devices
        // The panels that the project commands and re-authorisation ask with; none: those
        // commands choose nothing.
        std::shared_ptr<FileDialogs> fileDialogs{};
    };
    // What the model shares with the application's other managers: the event log they write to
    // as well, and the record of the managers playback works with, which the model's owner keeps
    // and completes once they exist. Without them (in tests) the model keeps a log of its own and
    // works with no other manager.
    struct Shared {
        std::shared_ptr<EventLog> eventLog{};
        const PlaybackLinks* links = nullptr;
    };

    explicit VideoPlayerModel(UserDefaults& defaults, QObject* parent = nullptr);
    VideoPlayerModel(UserDefaults& defaults, Platform platform, QObject* parent = nullptr);
    VideoPlayerModel(UserDefaults& defaults, Platform platform, Shared shared,
                     QObject* parent = nullptr);
    ~VideoPlayerModel() override;

    // "MM:SS" of a media time, minutes not wrapping at 60 (3725 s is "62:05").
    static QString formatTime(double seconds);

    // --- The parts ---
    Setlist& setlist() { return setlist_; }
    const Setlist& setlist() const { return setlist_; }
    SetlistEditor& editor() { return editor_; }
    VideoAccess& access() { return access_; }
    // The optimised copies of the setlist's videos, which arming plays in place of the files.
    OptimizedCopies& optimizedCopies() { return optimizedCopies_; }
    PlaybackSettings& settings() { return settings_; }
    const PlaybackSettings& settings() const { return settings_; }
    AudioOutput& audio() { return audio_; }
    const AudioOutput& audio() const { return audio_; }
    EventLog& eventLog() { return *eventLog_; }
    const EventLog& eventLog() const { return *eventLog_; }
    StageState& stage() { return stage_; }
    const StageState& stage() const { return stage_; }
    Decks& decks() { return decks_; }
    PlaybackState& state() { return state_; }
    const PlaybackState& state() const { return state_; }
    Arming& arming() { return arming_; }
    StandbyDeck& standby() { return standby_; }
    FastPath& fastPath() { return fastPath_; }
    PlaybackClock& playbackClock() { return playbackClock_; }
    const GeneratorSources& generatorSources() const { return generatorSources_; }
    DeckController& controller() { return controller_; }
    ProjectDocument& project() { return project_; }

    // --- The operations called by name ---
    void triggerNote(int note) override { controller_.triggerNote(note); }
    bool handleStopNote(int note) override { return controller_.handleStopNote(note); }
    void stopPlayback() { controller_.stopPlayback(); }
    // Any thread (the MIDI input thread).
    bool firePrerolledFastPath(int note) { return fastPath_.firePrerolledFastPath(note); }
    void appendLog(const QString& message, bool isError = false) {
        eventLog_->appendLog(message, isError);
    }
    // Each engine is optional: without one, its lists are neither saved nor replaced.
    void saveProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine) {
        project_.saveProject(audioEngine, midiEffectEngine);
    }
    void loadProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine) {
        project_.loadProject(audioEngine, midiEffectEngine);
    }

    // --- The managers playback works with (not owned), each optional ---
    const PlaybackLinks& links() const { return links_; }
    EffectManager* effectManager() const;
    ChoreographyEngine* choreographyEngine() const { return links_.choreographyEngine.get(); }
    MidiEffectEngine* midiEffectEngine() const;
    const std::shared_ptr<OverlayManager>& overlayManager() const { return links_.overlayManager; }
    AudioMappingList* audioMappings() const { return links_.audioMappings; }
    // Replaces the panels that the project commands and re-authorisation ask with.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs);

private:
    void refreshFastPathNotes() { fastPath_.refreshFastPathNotes(); }

    const PlaybackLinks& links_;
    const std::shared_ptr<EventLog> eventLog_;
    PlaybackSettings settings_;
    StageState stage_;
    Setlist setlist_;
    VideoAccess access_;
    OptimizedCopies optimizedCopies_;
    Decks decks_;
    PlaybackState state_;
    AudioOutput audio_;
    FastPath fastPath_;
    StandbyDeck standby_;
    Arming arming_;
    PlaybackClock playbackClock_;
    GeneratorSources generatorSources_;
    DeckController controller_;
    ProjectDocument project_;
    SetlistEditor editor_;
};
