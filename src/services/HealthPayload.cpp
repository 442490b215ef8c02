/*
 * Writes the status record as one compact JSON document. The song entries are written one by one
 * into a byte array beforehand, and toJson() places that array among the other fields as it
 * stands. So the array has to be complete and closed before toJson() runs.
 */
#include "services/HealthPayload.h"

#include "services/CompactJsonObject.h"

namespace {

constexpr JsonStringLiteral::Escapes escapes = JsonStringLiteral::Escape::slash;

} // namespace

// The length tells whether a comma is due: "[" has size 1, so the first entry goes without one,
// and each later entry finds a longer array. The caller has to start from "[", not from the
// field's default "[]", whose size is already 2.
void HealthPayload::appendSong(QByteArray& songsJson, const SongInfo& song) {
    // The keys in sorted order, as CompactJsonObject writes them.
    songsJson += songsJson.size() > 1 ? ",{\"id\":\"" : "{\"id\":\"";
    // QUuid writes its hex digits in lower case.
    songsJson += song.id.toByteArray(QUuid::WithoutBraces).toUpper();
    songsJson += "\",\"isArmed\":";
    songsJson += song.isArmed ? "true" : "false";
    songsJson += ",\"isCurrent\":";
    songsJson += song.isCurrent ? "true" : "false";
    songsJson += ",\"isGenerator\":";
    songsJson += song.isGenerator ? "true" : "false";
    songsJson += ",\"name\":";
    // The name is free text, so it alone is escaped, in the same way as the strings in toJson().
    JsonStringLiteral::append(songsJson, song.name, escapes);
    songsJson += ",\"note\":";
    songsJson += QByteArray::number(song.note);
    songsJson += '}';
}

QByteArray HealthPayload::toJson() const {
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
    // Taken from the list itself, so the count and the names cannot disagree.
    object.insert("midiSourceCount", qint64(midiSourceNames.size()));
    object.insert("midiSourceNames", midiSourceNames);
    object.insert("oscEnabled", oscEnabled);
    object.insert("oscListening", oscListening);
    object.insert("projectName", projectName);
    object.insert("songCount", songCount);
    // Inserted as JSON that is already written; as a string it would arrive quoted.
    object.insertJson("songs", songsJson);
    object.insert("syphonEnabled", syphonEnabled);
    object.insert("syphonHasClients", syphonHasClients);
    object.insert("timestamp", timestamp);
    object.insert("uptimeSeconds", uptimeSeconds);
    object.insert("version", version);
    return object.toBytes();
}

// Whole minutes, rounded down: 59 gives "0m", 3599 gives "59m", and 7384 gives "2h 3m" (7384 %
// 3600 = 184, and 184 / 60 = 3).
QString HealthPayload::uptimeText(qint64 seconds) {
    const qint64 minutes = (seconds % 3600) / 60;
    if (seconds < 3600)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(minutes);
}
