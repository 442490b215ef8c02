/*
 * Turns the performer's edits into changes of the setlist and keeps arming, the decks, the
 * bookmarks and the fast path in step with them. An edit is first checked against a running
 * project load, and a song to be added or put back also against the song limit. The add methods
 * share one path: makeSong fills the common fields, the caller sets the source, and addSong
 * checks, bookmarks and appends. Where a method reports whether an edit was refused, true can also
 * mean that no song had the id and nothing changed.
 */
#include "playback/SetlistEditor.h"

#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "playback/Arming.h"
#include "playback/DeckController.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/PlaybackState.h"
#include "playback/ProjectDocument.h"
#include "playback/ProjectFile.h"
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
    // Decoded mode takes the text literally, so a "%" in a name is encoded as well: "50% red" is
    // carried as "50%25%20red".
    url.setPath(QStringLiteral("/") + subpath, QUrl::DecodedMode);
    return url;
}

} // namespace

SetlistEditor::SetlistEditor(Setlist& setlist, VideoAccess& access, Arming& arming,
                             DeckController& controller, const PlaybackState& state,
                             FastPath& fastPath, const ProjectDocument& project, EventLog& eventLog)
    : setlist_(setlist), access_(access), arming_(arming), controller_(controller), state_(state),
      fastPath_(fastPath), project_(project), eventLog_(eventLog) {
    // takesEdits is derived from the project's loading flag and stored nowhere here, so the
    // project's signal is passed on as the property's own.
    connect(&project_, &ProjectDocument::isLoadingChanged, this, &SetlistEditor::takesEditsChanged);
}

bool SetlistEditor::takesEdits() const {
    return !project_.isLoading();
}

std::optional<QString> SetlistEditor::editRefusal() const {
    if (takesEdits())
        return std::nullopt;
    return QStringLiteral("a project or bundle is being read to replace the setlist");
}

std::optional<QString> SetlistEditor::songRefusal() const {
    // A running load is given as the reason before the song limit is looked at. The limit itself
    // may be reached: the song that brings the count to mostSongs is taken, the next one is
    // refused.
    if (auto refusal = editRefusal())
        return refusal;
    const qsizetype count = setlist_.songs().size();
    if (count < ProjectFile::mostSongs)
        return std::nullopt;
    return QStringLiteral("the setlist has %1 songs; %2")
        .arg(count)
        .arg(ProjectFile::songLimitText());
}

bool SetlistEditor::refusesEdit() const {
    const auto refusal = editRefusal();
    if (refusal)
        eventLog_.appendLog(QStringLiteral("Edit refused: ") + *refusal, true);
    return refusal.has_value();
}

bool SetlistEditor::refusesSong(const Song& song, const QString& line) const {
    const auto refusal = songRefusal();
    // Both texts go into one arg call, which fills the places in a single pass. With two chained
    // calls, a song name containing "%2" would swallow the reason.
    if (refusal)
        eventLog_.appendLog(line.arg(song.displayName(), *refusal), true);
    return refusal.has_value();
}

Song SetlistEditor::makeSong(int note, bool isLooping) const {
    Song song;
    song.note = note;
    song.isLooping = isLooping;
    // Numbered by the count, not by a running counter: after a removal a number comes again.
    song.name =
        QStringLiteral("Track %1").arg(setlist_.songs().size() + 1, 2, 10, QLatin1Char('0'));
    return song;
}

bool SetlistEditor::addSong(Song song) {
    if (refusesSong(song, QStringLiteral("Not added: %1 — %2")))
        return false;
    // The bookmark is made while the song is still at hand, before it is moved into the list. A
    // failure is only logged, and the song is added all the same.
    if (!song.isGeneratorSong()) {
        song.bookmarkData = access_.bookmarkVideo(song.id, song.url);
        if (!song.bookmarkData)
            qCCritical(Log::playback).noquote()
                << QStringLiteral("Could not create bookmark for %1 — file may not be accessible "
                                  "after restart")
                       .arg(lastPathComponent(song.url));
    }
    setlist_.append(std::move(song));
    return true;
}

bool SetlistEditor::addVideoSongs(const QUrl& url, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = url;
    return addSong(std::move(song));
}

bool SetlistEditor::addGeneratorSong(GeneratorType type, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(rawValue(type));
    // Must be set before addSong: this field makes the song a generator song, and without it
    // addSong would try to bookmark the placeholder URL.
    song.generatorType = type;
    return addSong(std::move(song));
}

bool SetlistEditor::addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("custom/") + kernelName);
    song.customGeneratorKernelName = kernelName;
    return addSong(std::move(song));
}

bool SetlistEditor::addISFSong(const QString& shaderName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("isf/") + shaderName);
    song.isfShaderName = shaderName;
    return addSong(std::move(song));
}

bool SetlistEditor::changeSongSource(const QUuid& songID, const SongSourceChange& change) {
    if (refusesEdit())
        return false;
    // An unknown id is no refusal, so it gives true and leaves arming, playback and bookmarks
    // untouched.
    if (!setlist_.song(songID))
        return true;
    if (arming_.armedMappingID() == songID)
        arming_.disarmSong(songID);
    // A song still opening counts as playing: it would take the stage with its old file.
    const auto& opening = controller_.incomingSong().opening();
    if (state_.isPlayingSong(songID) || (opening && opening->song.id == songID))
        controller_.stopPlayback();
    // A copy with the old URL and bookmark, because the update below overwrites both in the list.
    // The old bookmarks are removed before a new one is made for the same song id.
    const Song before = *setlist_.song(songID);
    if (!before.isGeneratorSong()) {
        // The file's path key stays while another song still plays that file.
        access_.removeBookmarks(before);
        access_.releaseSongAccess(songID);
    }
    // The old source fields are all cleared first, so that at most one generator field is set
    // afterwards. A leftover generatorType would win over a new shader name in displayName and
    // keep a new video song counted as a generator song.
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
    // Looked up again after the update, so displayName already follows the new source while the
    // name is the kept one: a song "Intro" given the file b.mov is logged as "Intro → b.mov".
    const Song& after = *setlist_.song(songID);
    eventLog_.appendLog(
        QStringLiteral("Source changed: %1 → %2").arg(after.name, after.displayName()));
    return true;
}

bool SetlistEditor::moveSongs(const QList<QUuid>& songIDs, int offset) {
    if (refusesEdit())
        return false;
    // Any other offset, or an empty selection, changes nothing and still gives true, since nothing
    // was refused.
    if ((offset != 1 && offset != -1) || songIDs.isEmpty())
        return true;
    const QSet<QUuid> selected(songIDs.cbegin(), songIDs.cend());
    const QList<Song>& songs = setlist_.songs();
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < songs.size(); ++i)
        if (selected.contains(songs.at(i).id))
            positions.append(i);
    // The song furthest along in the direction of the move must go first. Moving B and C down in A
    // B C D swaps C with D, then B with D, giving A D B C. In ascending order B would be held back
    // by C, and the result would be A B D C.
    if (offset > 0)
        std::reverse(positions.begin(), positions.end());
    // Each song swaps with its neighbour unless the neighbour, as it stands after the swaps
    // made so far, is selected too, or there is none.
    for (const qsizetype position : positions) {
        // A swap touches only this position and an unselected neighbour, so the collected
        // positions still to come stay right. A selected block at the end of the list stays where
        // it is: its last song has no neighbour, and the others are blocked by selected ones.
        const qsizetype neighbour = position + offset;
        if (neighbour < 0 || neighbour >= setlist_.songs().size() ||
            selected.contains(setlist_.songs().at(neighbour).id))
            continue;
        setlist_.swap(position, neighbour);
    }
    return true;
}

bool SetlistEditor::reorderSongs(const QList<QUuid>& order) {
    if (refusesEdit())
        return false;
    setlist_.reorder(order);
    return true;
}

bool SetlistEditor::toggleLoop(const QUuid& songID) {
    if (refusesEdit())
        return false;
    setlist_.update(songID, [](Song& song) { song.isLooping = !song.isLooping; });
    return true;
}

void SetlistEditor::setLooping(const QUuid& songID, bool isLooping) {
    if (!refusesEdit())
        setlist_.update(songID, [isLooping](Song& song) { song.isLooping = isLooping; });
}

void SetlistEditor::renameSong(const QUuid& songID, const QString& name) {
    if (!refusesEdit())
        setlist_.update(songID, [&](Song& song) { song.name = name; });
}

bool SetlistEditor::saveEditedSong(const QUuid& songID, const SongEdits& edits) {
    // The id is checked first, so a missing song gives false without a line in the event log.
    if (!setlist_.song(songID) || refusesEdit())
        return false;
    // Each step finds the song by id again, so a slot that moves it in answer to one notification
    // does not misdirect the next change.
    setlist_.update(songID, [&](Song& song) { song.choreography = edits.choreography; });
    setlist_.update(songID, [&](Song& song) { song.name = edits.name; });
    // Through setNote, so that an armed song keeps starting from its new note.
    setNote(songID, edits.note);
    setlist_.update(songID, [&](Song& song) { song.stopNote = edits.stopNote; });
    setlist_.update(songID, [&](Song& song) { song.isLooping = edits.isLooping; });
    return true;
}

bool SetlistEditor::setNote(const QUuid& songID, int note) {
    if (refusesEdit())
        return false;
    if (!setlist_.update(songID, [note](Song& song) { song.note = note; }))
        return true;
    // The fast path's snapshot carries a note of its own, so it has to change together with the
    // setlist's. A snapshot of another song is left alone.
    if (auto snapshot = fastPath_.snapshot(); snapshot && snapshot->songID == songID) {
        snapshot->note = note;
        fastPath_.setSnapshot(std::move(snapshot));
    }
    return true;
}

void SetlistEditor::setStopNote(const QUuid& songID, std::optional<int> stopNote) {
    if (!refusesEdit())
        setlist_.update(songID, [stopNote](Song& song) { song.stopNote = stopNote; });
}

QList<SetlistEditor::RemovedSong> SetlistEditor::removeSongs(const QSet<QUuid>& songIDs) {
    QList<RemovedSong> removed;
    if (refusesEdit())
        return removed;
    // Going backwards, a removal shifts only positions already visited, so each recorded index is
    // the song's place in the full list. To restore several, reinsert them in the reverse of the
    // returned order: with B and C gone from A B C D, B at 1 and then C at 2 rebuild the list,
    // while C first would end as A B D C.
    for (qsizetype index = setlist_.songs().size() - 1; index >= 0; --index) {
        // A copy, since removeAt drops the entry. It is taken before disarming, so its state can
        // be out of date by the time the song comes back.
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
    // A song already in the list is turned away before the limit is checked, and without a log
    // line. Ids must stay unique here because lookups reach only the first match.
    if (setlist_.song(song.id) || refusesSong(song, QStringLiteral("Not restored: %1 — %2")))
        return false;
    // The state kept from the removal is replaced: a song that was armed then comes back idle.
    song.state = state_.isPlayingSong(song.id) ? ClipState::playing : ClipState::idle;
    setlist_.insert(index, std::move(song));
    return true;
}
