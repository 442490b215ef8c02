// Setlist edits: adding songs of each kind, changing a song's source, moving, looping and
// renaming songs, and the free-note search.
#include "playback/VideoPlayerModel.h"

#include "platform/Bookmark.h"
#include "platform/Log.h"
#include "platform/UrlPaths.h"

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

constexpr int highestNote = 127;

} // namespace

Song VideoPlayerModel::makeSong(int note, bool isLooping) const {
    Song song;
    song.note = note;
    song.isLooping = isLooping;
    // Numbered by the count, not by a running counter: after a removal a number comes again.
    song.name = QStringLiteral("Track %1").arg(songs_.size() + 1, 2, 10, QLatin1Char('0'));
    return song;
}

void VideoPlayerModel::appendSong(Song song) {
    songs_.append(std::move(song));
    Q_EMIT changed();
}

void VideoPlayerModel::addVideoSongs(const QUrl& url, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = url;
    song.bookmarkData = bookmarkVideo(song.id, url);
    if (!song.bookmarkData)
        qCCritical(Log::playback).noquote()
            << QStringLiteral("Could not create bookmark for %1 — file may not be accessible after "
                              "restart")
                   .arg(lastPathComponent(url));
    appendSong(std::move(song));
}

void VideoPlayerModel::addGeneratorSong(GeneratorType type, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(rawValue(type));
    song.generatorType = type;
    appendSong(std::move(song));
}

void VideoPlayerModel::addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("custom/") + kernelName);
    song.customGeneratorKernelName = kernelName;
    appendSong(std::move(song));
}

void VideoPlayerModel::addISFSong(const QString& shaderName, int note, bool isLooping) {
    Song song = makeSong(note, isLooping);
    song.url = generatorUrl(QStringLiteral("isf/") + shaderName);
    song.isfShaderName = shaderName;
    appendSong(std::move(song));
}

bool VideoPlayerModel::isPathUsedByAnotherSong(const QString& path,
                                               const QUuid& exceptSongID) const {
    return std::any_of(songs_.cbegin(), songs_.cend(), [&](const Song& song) {
        return song.id != exceptSongID && !song.isGeneratorSong() &&
               pathsEqual(urlPath(song.url), path);
    });
}

void VideoPlayerModel::changeSongSource(const QUuid& songID, const SongSourceChange& change) {
    if (!findSong(songID))
        return;
    if (armedMappingID_ == songID)
        disarmSong(songID);
    if (isPlayingSong(songID))
        stopPlayback();
    Song& song = *findSong(songID);
    if (!song.isGeneratorSong()) {
        // The file's path key stays while another song still plays that file.
        const QString oldPath = urlPath(song.url);
        bookmarks_.removeSongBookmark(song.id);
        if (!isPathUsedByAnotherSong(oldPath, song.id))
            bookmarks_.removePathBookmark(oldPath);
        releaseSongAccess(song.id);
    }
    song.generatorType.reset();
    song.customGeneratorKernelName.reset();
    song.isfShaderName.reset();
    song.bookmarkData.reset();
    if (const auto* video = std::get_if<SongSourceChange::Video>(&change.source)) {
        song.url = video->url;
        song.bookmarkData = bookmarkVideo(song.id, video->url);
    } else if (const auto* builtIn =
                   std::get_if<SongSourceChange::BuiltInGenerator>(&change.source)) {
        song.url = generatorUrl(rawValue(builtIn->type));
        song.generatorType = builtIn->type;
    } else if (const auto* custom =
                   std::get_if<SongSourceChange::CustomGenerator>(&change.source)) {
        // The change's display name is not kept: the song keeps its own name.
        song.url = generatorUrl(QStringLiteral("custom/") + custom->kernelName);
        song.customGeneratorKernelName = custom->kernelName;
    }
    song.state = ClipState::idle;
    Q_EMIT changed();
    appendLog(QStringLiteral("Source changed: %1 → %2").arg(song.name, song.displayName()));
}

void VideoPlayerModel::moveSongs(const QList<QUuid>& songIDs, int offset) {
    if ((offset != 1 && offset != -1) || songIDs.isEmpty())
        return;
    const QSet<QUuid> selected(songIDs.cbegin(), songIDs.cend());
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < songs_.size(); ++i)
        if (selected.contains(songs_.at(i).id))
            positions.append(i);
    if (offset > 0)
        std::reverse(positions.begin(), positions.end());
    // Each song swaps with its neighbour unless the neighbour, as it stands after the swaps
    // made so far, is selected too, or there is none.
    for (const qsizetype position : positions) {
        const qsizetype neighbour = position + offset;
        if (neighbour < 0 || neighbour >= songs_.size() ||
            selected.contains(songs_.at(neighbour).id))
            continue;
        songs_.swapItemsAt(position, neighbour);
        Q_EMIT changed();
    }
}

void VideoPlayerModel::toggleLoop(const QUuid& songID) {
    if (Song* song = findSong(songID)) {
        song->isLooping = !song->isLooping;
        Q_EMIT changed();
    }
}

void VideoPlayerModel::renameSong(const QUuid& songID, const QString& name) {
    if (Song* song = findSong(songID)) {
        song->name = name;
        Q_EMIT changed();
    }
}

int VideoPlayerModel::nextFreeNote() const {
    QSet<int> used;
    for (const Song& song : songs_)
        used.insert(song.note);
    for (int note = 0; note <= highestNote; ++note)
        if (!used.contains(note))
            return note;
    return highestNote;
}
