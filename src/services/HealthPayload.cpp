#include "services/HealthPayload.h"

#include "audio/AudioReactiveEngine.h"
#include "output/OutputControl.h"
#include "output/SyphonOutputManager.h"
#include "platform/AppIdentity.h"
#include "platform/LogText.h"
#include "playback/VideoPlayerModel.h"
#include "services/CompactJsonObject.h"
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

QString upperCaseUuid(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void gatherFromModel(HealthPayload& payload, VideoPlayerModel& model) {
    const std::optional<QUuid> armedID = model.arming().armedMappingID();
    const std::optional<Song>& current = model.state().currentSong();
    payload.isPlaying = model.state().isPlaying();
    payload.projectName = model.project().loadedProjectName();
    payload.songCount = model.setlist().songs().size();
    payload.isMuted = model.audio().isMuted();
    if (current)
        payload.currentClipName = shown(current->displayName());
    for (const AudioOutputDevice& device : model.audio().audioOutputDevices()) {
        if (device.id == model.audio().selectedAudioDeviceID()) {
            payload.audioOutputDevice = device.name;
            break;
        }
    }
    for (const Song& song : model.setlist().songs()) {
        const bool isArmed = armedID && song.id == *armedID;
        if (isArmed && !payload.armedSongName)
            payload.armedSongName = songName(song);
        payload.songs.append({upperCaseUuid(song.id), songName(song), song.note,
                              song.isGeneratorSong(), isArmed,
                              current && current->id == song.id && payload.isPlaying});
    }
}

} // namespace

HealthPayload HealthPayload::gather(const RemoteLinks& links, const QElapsedTimer& sinceStart,
                                    const std::optional<QString>& lastTriggerName,
                                    const QElapsedTimer& sinceLastTrigger) {
    HealthPayload payload;
    payload.appName = appDisplayName();
    payload.version = appVersionString();
    payload.uptimeSeconds = sinceStart.elapsed() / 1000;
    if (links.videoModel)
        gatherFromModel(payload, *links.videoModel);
    if (links.output) {
        payload.isLive = links.output->isOutputVisible();
        payload.isSyphonOnly = links.output->isSyphonOnly();
    }
    if (links.midiManager) {
        for (const MidiSourceInfo& source : links.midiManager->availableSources())
            payload.midiSourceNames.append(source.name);
    }
    if (links.oscSource) {
        payload.oscEnabled = links.oscSource->isEnabled();
        payload.oscListening =
            links.oscSource->serverState().kind == OscServer::State::Kind::listening;
    }
    if (links.audioReactiveEngine) {
        payload.audioReactiveActive = links.audioReactiveEngine->isActive();
        payload.audioInputDevice = links.audioReactiveEngine->selectedDeviceName();
    }
    if (links.syphonManager) {
        payload.syphonEnabled = links.syphonManager->isEnabled();
        payload.syphonHasClients = links.syphonManager->hasClients();
    }
    if (lastTriggerName) {
        payload.lastTrigger = shown(*lastTriggerName);
        payload.lastTriggerSecondsAgo = sinceLastTrigger.elapsed() / 1000;
    }
    payload.timestamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return payload;
}

QByteArray HealthPayload::toJson(JsonStringLiteral::Escapes escapes) const {
    CompactJsonObject object(escapes);
    object.insert("appName", appName);
    object.insert("armedSongName", armedSongName);
    object.insert("audioInputDevice", audioInputDevice);
    object.insert("audioOutputDevice", audioOutputDevice);
    object.insert("audioReactiveActive", audioReactiveActive);
    object.insert("currentClipName", currentClipName);
    object.insert("isLive", isLive);
    object.insert("isMuted", isMuted);
    object.insert("isPlaying", isPlaying);
    // "isSyphonOnly", "syphonEnabled" and "syphonHasClients" keep the names remote clients
    // already read; they tell of the frame share.
    object.insert("isSyphonOnly", isSyphonOnly);
    object.insert("lastTrigger", lastTrigger);
    if (lastTriggerSecondsAgo)
        object.insert("lastTriggerSecondsAgo", *lastTriggerSecondsAgo);
    object.insert("midiSourceCount", qint64(midiSourceNames.size()));
    object.insert("midiSourceNames", midiSourceNames);
    object.insert("oscEnabled", oscEnabled);
    object.insert("oscListening", oscListening);
    object.insert("projectName", projectName);
    object.insert("songCount", songCount);
    QList<CompactJsonObject> songObjects;
    for (const SongInfo& song : songs) {
        CompactJsonObject entry(escapes);
        entry.insert("id", song.id);
        entry.insert("isArmed", song.isArmed);
        entry.insert("isCurrent", song.isCurrent);
        entry.insert("isGenerator", song.isGenerator);
        entry.insert("name", song.name);
        entry.insert("note", song.note);
        songObjects.append(entry);
    }
    object.insert("songs", songObjects);
    object.insert("syphonEnabled", syphonEnabled);
    object.insert("syphonHasClients", syphonHasClients);
    object.insert("timestamp", timestamp);
    object.insert("uptimeSeconds", uptimeSeconds);
    object.insert("version", version);
    return object.toBytes();
}

QString HealthPayload::uptimeText(qint64 seconds) {
    const qint64 minutes = (seconds % 3600) / 60;
    if (seconds < 3600)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(minutes);
}
