/*
 * Turns the state of the linked managers into one payload that other threads can read without
 * touching the managers. Signals connected in the constructor only raise one or both of two flags;
 * gather() then copies the previous snapshot, refills the flagged parts and swaps the result in
 * under the mutex. gathered() gives a snapshot only while both flags are down, and works out the
 * clock fields on its own copy. A published snapshot is never altered, so a reader may copy from
 * it after releasing the lock.
 */
#include "services/HealthStatus.h"

#include "audio/AudioReactiveEngine.h"
#include "output/OutputControl.h"
#include "output/SyphonOutputManager.h"
#include "platform/AppIdentity.h"
#include "platform/LogText.h"
#include "playback/VideoPlayerModel.h"
#include "triggers/MidiManager.h"
#include "triggers/OscTriggerSource.h"

#include <QDateTime>

namespace {

QString shown(const QString& name) {
    return LogText::shortened(name, HealthPayload::longestName);
}

QString songName(const Song& song) {
    return shown(song.name.isEmpty() ? song.displayName() : song.name);
}

} // namespace

// Both flags start raised, so the first gather() collects everything although no signal has come
// yet.
HealthStatus::HealthStatus(RemoteLinks links, QObject* parent)
    : QObject(parent), links_(std::move(links)) {
    sinceStart_.start();
    watchManagers();
}

HealthStatus::~HealthStatus() = default;

// Links that are null are skipped. The handlers gather nothing themselves, so a burst of signals,
// such as 50 song edits in a row, costs a single pass at the next gather(). In the connect calls,
// `this` as context ends the connections together with this object.
void HealthStatus::watchManagers() {
    const auto othersChanged = [this] { haveOthersChanged_ = true; };
    const auto songsChanged = [this] { haveSongsChanged_ = true; };
    // What plays shows in the song entries too.
    const auto playChanged = [this] { haveSongsChanged_ = haveOthersChanged_ = true; };
    if (VideoPlayerModel* model = links_.videoModel) {
        const Setlist* setlist = &model->setlist();
        connect(setlist, &Setlist::songsChanged, this, songsChanged);
        connect(setlist, &Setlist::songsReordered, this, songsChanged);
        connect(setlist, &Setlist::songInserted, this, songsChanged);
        connect(setlist, &Setlist::songRemoved, this, songsChanged);
        connect(setlist, &Setlist::songChanged, this, songsChanged);
        connect(&model->arming(), &Arming::armedMappingIDChanged, this, songsChanged);
        connect(&model->state(), &PlaybackState::isPlayingChanged, this, playChanged);
        connect(&model->state(), &PlaybackState::currentSongChanged, this, playChanged);
        connect(&model->project(), &ProjectDocument::loadedProjectNameChanged, this,
                othersChanged);
        const AudioOutput* audio = &model->audio();
        connect(audio, &AudioOutput::isMutedChanged, this, othersChanged);
        connect(audio, &AudioOutput::selectedAudioDeviceIDChanged, this, othersChanged);
        connect(audio, &AudioOutput::audioOutputDevicesChanged, this, othersChanged);
    }
    if (links_.output)
        links_.output->observe(this, othersChanged);
    if (links_.midiManager)
        connect(links_.midiManager, &MidiManager::availableSourcesChanged, this, othersChanged);
    if (links_.oscSource) {
        connect(links_.oscSource, &OscTriggerSource::isEnabledChanged, this, othersChanged);
        connect(links_.oscSource, &OscTriggerSource::serverStateChanged, this, othersChanged);
    }
    if (const AudioReactiveEngine* engine = links_.audioReactiveEngine) {
        connect(engine, &AudioReactiveEngine::isActiveChanged, this, othersChanged);
        connect(engine, &AudioReactiveEngine::selectedDeviceIDChanged, this, othersChanged);
        connect(engine, &AudioReactiveEngine::availableInputDevicesChanged, this, othersChanged);
    }
    if (links_.syphonManager)
        connect(links_.syphonManager, &SyphonOutputManager::changed, this, othersChanged);
}

void HealthStatus::setLastTrigger(const QString& name) {
    lastTriggerName_ = name;
    sinceLastTrigger_.start();
    haveOthersChanged_ = true;
}

void HealthStatus::gather() {
    const bool haveSongsChanged = haveSongsChanged_;
    const bool haveOthersChanged = haveOthersChanged_;
    if (!haveSongsChanged && !haveOthersChanged)
        return;
    // Only this thread writes what was gathered, so it reads it without the lock.
    auto next = gathered_ ? std::make_shared<Gathered>(*gathered_) : std::make_shared<Gathered>();
    // The copy made above carries over the part that did not change: a mute change refills the
    // other fields and keeps the songs' JSON as it was.
    if (haveSongsChanged)
        gatherSongs(next->payload);
    if (haveOthersChanged) {
        gatherOthers(next->payload);
        // The timer is copied, not its reading, so a reader can work out the age at any later
        // moment without a new gather().
        next->sinceLastTrigger = lastTriggerName_ ? std::optional(sinceLastTrigger_) : std::nullopt;
    }
    {
        std::lock_guard lock(mutex_);
        gathered_ = std::move(next);
    }
    // Lowered only after the swap, so a reader that finds both flags down gets the new snapshot.
    // Lowered earlier, they would let it take the old one as current.
    haveSongsChanged_ = false;
    haveOthersChanged_ = false;
}

std::optional<HealthPayload> HealthStatus::gathered() const {
    // Read before the pointer, the reverse of the order in gather(). A change told just after this
    // check goes unseen, and the reader then gets the status of a moment before.
    if (haveSongsChanged_ || haveOthersChanged_)
        return std::nullopt;
    std::shared_ptr<const Gathered> gathered;
    {
        std::lock_guard lock(mutex_);
        gathered = gathered_;
    }
    if (!gathered)
        return std::nullopt;
    HealthPayload payload = gathered->payload;
    // Whole seconds, rounded down: 2999 ms gives 2.
    payload.uptimeSeconds = sinceStart_.elapsed() / 1000;
    if (gathered->sinceLastTrigger)
        payload.lastTriggerSecondsAgo = gathered->sinceLastTrigger->elapsed() / 1000;
    payload.timestamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return payload;
}

void HealthStatus::gatherSongs(HealthPayload& payload) const {
    // The payload may be a copy of the previous one, so the old songs are wiped first; with no
    // model linked, these empty values are what stays.
    payload.songCount = 0;
    payload.armedSongName.reset();
    payload.songsJson = "[]";
    VideoPlayerModel* model = links_.videoModel;
    if (!model)
        return;
    const QList<Song>& songs = model->setlist().songs();
    const std::optional<QUuid> armedID = model->arming().armedMappingID();
    const std::optional<Song>& current = model->state().currentSong();
    const bool isPlaying = model->state().isPlaying();
    payload.songCount = songs.size();
    QByteArray songsJson = "[";
    // An estimate of 160 bytes per song plus the two brackets, so 100 songs reserve 16002 bytes;
    // longer entries just make the array grow.
    songsJson.reserve(songs.size() * 160 + 2);
    for (const Song& song : songs) {
        const bool isArmed = armedID && song.id == *armedID;
        const QString name = songName(song);
        if (isArmed && !payload.armedSongName)
            payload.armedSongName = name;
        HealthPayload::appendSong(songsJson, {song.id, name, song.note, song.isGeneratorSong(),
                                              isArmed, isPlaying && current && current->id == song.id});
    }
    songsJson += ']';
    payload.songsJson = std::move(songsJson);
}

// A field whose manager is not linked is left as the payload already had it.
void HealthStatus::gatherOthers(HealthPayload& payload) const {
    payload.appName = appDisplayName();
    payload.version = appVersionString();
    if (VideoPlayerModel* model = links_.videoModel) {
        const std::optional<Song>& current = model->state().currentSong();
        payload.isPlaying = model->state().isPlaying();
        payload.projectName = model->project().loadedProjectName();
        payload.isMuted = model->audio().isMuted();
        payload.currentClipName =
            current ? std::optional(shown(current->displayName())) : std::nullopt;
        // Cleared because the loop writes only on a match: once the selected device has left the
        // list, the name from the previous snapshot would otherwise stay.
        payload.audioOutputDevice.reset();
        for (const AudioOutputDevice& device : model->audio().audioOutputDevices()) {
            if (device.id == model->audio().selectedAudioDeviceID()) {
                payload.audioOutputDevice = device.name;
                break;
            }
        }
    }
    if (links_.output) {
        payload.isLive = links_.output->isOutputVisible();
        payload.isSyphonOnly = links_.output->isSyphonOnly();
    }
    if (links_.midiManager) {
        // Names are appended, so without clearing, two sources would become four entries at the
        // second gathering.
        payload.midiSourceNames.clear();
        for (const MidiSourceInfo& source : links_.midiManager->availableSources())
            payload.midiSourceNames.append(source.name);
    }
    if (links_.oscSource) {
        payload.oscEnabled = links_.oscSource->isEnabled();
        payload.oscListening =
            links_.oscSource->serverState().kind == OscServer::State::Kind::listening;
    }
    if (links_.audioReactiveEngine) {
        payload.audioReactiveActive = links_.audioReactiveEngine->isActive();
        payload.audioInputDevice = links_.audioReactiveEngine->selectedDeviceName();
    }
    if (links_.syphonManager) {
        payload.syphonEnabled = links_.syphonManager->isEnabled();
        payload.syphonHasClients = links_.syphonManager->hasClients();
    }
    payload.lastTrigger = lastTriggerName_ ? std::optional(shown(*lastTriggerName_)) : std::nullopt;
}
