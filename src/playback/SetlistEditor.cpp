#include "playback/SetlistEditor.h"

#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "playback/Arming.h"
#include "playback/DeckController.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/PlaybackState.h"
#include "playback/Setlist.h"
#include "playback/VideoAccess.h"

#include <QSet>

namespace {

// The placeholder URL of a generator song. Names are carried percent-encoded, so that any name
// (with spaces, "#" or "?") still makes a URL; playback goes by the song's generator field.
QUrl generatorUrl(const QString& subpath) {
    QUrl url;
    url.setScheme(QStringLiteral("corvanel"));
    url.setHost(QStringLiteral("generator"));
    url.setPath(QStringLiteral("/") + subpath, QUrl::DecodedMode);
    return url;
}

} // namespace

SetlistEditor::SetlistEditor(Setlist& setlist, VideoAccess& access, Arming& arming,
                             DeckController& controller, const PlaybackState& state,
                             FastPath& fastPath, EventLog& eventLog)
    : setlist_(setlist), access_(access), arming_(arming), controller_(controller), state_(state),
      fastPath_(fastPath), eventLog_(eventLog) {}

Song SetlistEditor::makeSong(int note, bool isLooping) const {
    Song song;
    song.note = note;
    song.isLooping = isLooping;
    // Numbered by the count, not by a running counter: after a removal a number comes again.
    song.name =
        QStringLiteral("Track %1").arg(setlist_.songs().size() + 1, 2, 10, QLatin1Char('0'));
    return song;
}

void SetlistEditor::addVideoSongs(const QUrl& url, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = url;
    song.bookmarkData = access_.bookmarkVideo(song.id, url);
    if (!song.bookmarkData)
        qCCritical(Log::playback).noquote()
            << QStringLiteral("Could not create bookmark for %1 — file may not be accessible after "
                              "restart")
                   .arg(lastPathComponent(url));
    setlist_.append(std::move(song));
}

void SetlistEditor::addGeneratorSong(GeneratorType type, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(rawValue(type));
    song.generatorType = type;
    setlist_.append(std::move(song));
}

void SetlistEditor::addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("custom/") + kernelName);
    song.customGeneratorKernelName = kernelName;
    setlist_.append(std::move(song));
}

void SetlistEditor::addISFSong(const QString& shaderName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("isf/") + shaderName);
    song.isfShaderName = shaderName;
    setlist_.append(std::move(song));
}

void SetlistEditor::changeSongSource(const QUuid& songID, const SongSourceChange& change) {
    if (!setlist_.song(songID))
        return;
    if (arming_.armedMappingID() == songID)
        arming_.disarmSong(songID);
    // A song still opening counts as playing: it would take the stage with its old file.
    const auto& opening = controller_.incomingSong().opening();
    if (state_.isPlayingSong(songID) || (opening && opening->song.id == songID))
        controller_.stopPlayback();
    const Song before = *setlist_.song(songID);
    if (!before.isGeneratorSong()) {
        // The file's path key stays while another song still plays that file.
        access_.removeBookmarks(before);
        access_.releaseSongAccess(songID);
    }
    setlist_.update(songID, [&](Song& song) {
        song.generatorType.reset();
        song.customGeneratorKernelName.reset();
        song.isfShaderName.reset();
        song.bookmarkData.reset();
        if (const auto* video = std::get_if<SongSourceChange::Video>(&change.source)) {
            song.url = video->url;
            song.bookmarkData = access_.bookmarkVideo(song.id, video->url);
        } else if (const auto* builtIn =
                       std::get_if<SongSourceChange::BuiltInGenerator>(&change.source)) {
            song.url = generatorUrl(rawValue(builtIn->type));
            song.generatorType = builtIn->type;
        } else if (const auto* custom =
                       std::get_if<SongSourceChange::CustomGenerator>(&change.source)) {
            // The change's display name is not kept: the song keeps its own name.
            song.url = generatorUrl(QStringLiteral("custom/") + custom->kernelName);
            song.customGeneratorKernelName = custom->kernelName;
        } else if (const auto* isf = std::get_if<SongSourceChange::ISFShader>(&change.source)) {
            song.url = generatorUrl(QStringLiteral("isf/") + isf->shaderName);
            song.isfShaderName = isf->shaderName;
        }
        song.state = ClipState::idle;
    });
    const Song& after = *setlist_.song(songID);
    eventLog_.appendLog(
        QStringLiteral("Source changed: %1 → %2").arg(after.name, after.displayName()));
}

void SetlistEditor::moveSongs(const QList<QUuid>& songIDs, int offset) {
    if ((offset != 1 && offset != -1) || songIDs.isEmpty())
        return;
    const QSet<QUuid> selected(songIDs.cbegin(), songIDs.cend());
    const QList<Song>& songs = setlist_.songs();
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < songs.size(); ++i)
        if (selected.contains(songs.at(i).id))
            positions.append(i);
    if (offset > 0)
        std::reverse(positions.begin(), positions.end());
    // Each song swaps with its neighbour unless the neighbour, as it stands after the swaps
    // made so far, is selected too, or there is none.
    for (const qsizetype position : positions) {
        const qsizetype neighbour = position + offset;
        if (neighbour < 0 || neighbour >= setlist_.songs().size() ||
            selected.contains(setlist_.songs().at(neighbour).id))
            continue;
        setlist_.swap(position, neighbour);
    }
}

void SetlistEditor::toggleLoop(const QUuid& songID) {
    setlist_.update(songID, [](Song& song) { song.isLooping = !song.isLooping; });
}

void SetlistEditor::setLooping(const QUuid& songID, bool isLooping) {
    setlist_.update(songID, [isLooping](Song& song) { song.isLooping = isLooping; });
}

void SetlistEditor::renameSong(const QUuid& songID, const QString& name) {
    setlist_.update(songID, [&](Song& song) { song.name = name; });
}

bool SetlistEditor::saveEditedSong(const QUuid& songID, const SongEdits& edits) {
    if (!setlist_.song(songID))
        return false;
    setlist_.update(songID, [&](Song& song) { song.choreography = edits.choreography; });
    setlist_.update(songID, [&](Song& song) { song.name = edits.name; });
    // Through setNote, so that an armed song keeps starting from its new note.
    setNote(songID, edits.note);
    setlist_.update(songID, [&](Song& song) { song.stopNote = edits.stopNote; });
    setlist_.update(songID, [&](Song& song) { song.isLooping = edits.isLooping; });
    return true;
}

void SetlistEditor::setNote(const QUuid& songID, int note) {
    if (!setlist_.update(songID, [note](Song& song) { song.note = note; }))
        return;
    if (auto snapshot = fastPath_.snapshot(); snapshot && snapshot->songID == songID) {
        snapshot->note = note;
        fastPath_.setSnapshot(std::move(snapshot));
    }
}

void SetlistEditor::setStopNote(const QUuid& songID, std::optional<int> stopNote) {
    setlist_.update(songID, [stopNote](Song& song) { song.stopNote = stopNote; });
}

QList<SetlistEditor::RemovedSong> SetlistEditor::removeSongs(const QSet<QUuid>& songIDs) {
    QList<RemovedSong> removed;
    for (qsizetype index = setlist_.songs().size() - 1; index >= 0; --index) {
        const Song song = setlist_.songs().at(index);
        if (!songIDs.contains(song.id))
            continue;
        if (arming_.armedMappingID() == song.id)
            arming_.disarmSong(song.id);
        setlist_.removeAt(index);
        removed.append({index, song});
    }
    return removed;
}

bool SetlistEditor::reinsertSong(qsizetype index, Song song) {
    if (setlist_.song(song.id))
        return false;
    song.state = state_.isPlayingSong(song.id) ? ClipState::playing : ClipState::idle;
    setlist_.insert(index, std::move(song));
    return true;
}
