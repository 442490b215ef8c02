/*
 * Keeps the ordered songs and tells of a change once it is made, so a slot that reads the list
 * finds the new content. Ids are looked up by a linear scan in indexOf, and the id-based changes
 * go through update. A position holds only until the next insertion, removal or reordering.
 */
#include "playback/Setlist.h"

#include <QSet>

#include <algorithm>

namespace {
constexpr int highestNote = 127;
} // namespace

const Song* Setlist::song(const QUuid& songID) const {
    const auto index = indexOf(songID);
    return index ? &songs_.at(*index) : nullptr;
}

std::optional<qsizetype> Setlist::indexOf(const QUuid& songID) const {
    const auto found = std::find_if(songs_.cbegin(), songs_.cend(),
                                    [&](const Song& song) { return song.id == songID; });
    if (found == songs_.cend())
        return std::nullopt;
    return found - songs_.cbegin();
}

int Setlist::nextFreeNote() const {
    QSet<int> used;
    for (const Song& song : songs_)
        used.insert(song.note);
    for (int note = 0; note <= highestNote; ++note)
        if (!used.contains(note))
            return note;
    return highestNote;
}

void Setlist::setSongs(const QList<Song>& songs) {
    songs_ = songs;
    Q_EMIT songsChanged();
}

void Setlist::append(Song song) {
    insert(songs_.size(), std::move(song));
}

void Setlist::insert(qsizetype index, Song song) {
    // With three songs, index 7 becomes 3 and index -2 becomes 0. The signal carries this clamped
    // position, not the one asked for.
    const qsizetype position = std::clamp<qsizetype>(index, 0, songs_.size());
    songs_.insert(position, std::move(song));
    Q_EMIT songInserted(position);
}

void Setlist::removeAt(qsizetype index) {
    songs_.removeAt(index);
    Q_EMIT songRemoved(index);
}

bool Setlist::update(const QUuid& songID, const std::function<void(Song&)>& change) {
    const auto index = indexOf(songID);
    if (!index)
        return false;
    // The callback gets a reference into the list, so it must not add or remove songs. The
    // notification follows even when it altered nothing.
    change(songs_[*index]);
    Q_EMIT songChanged(*index);
    return true;
}

void Setlist::setClipState(const QUuid& songID, ClipState state) {
    update(songID, [state](Song& song) { song.state = state; });
}

void Setlist::resetClipStates(const std::optional<QUuid>& armedSongID) {
    // The count is read once, before the first notification, so slots of songChanged must not
    // shorten the list. Without an armed id no comparison matches, and every song becomes idle.
    for (qsizetype i = 0, count = songs_.size(); i < count; ++i) {
        songs_[i].state = songs_[i].id == armedSongID ? ClipState::armed : ClipState::idle;
        Q_EMIT songChanged(i);
    }
}

void Setlist::swap(qsizetype first, qsizetype second) {
    songs_.swapItemsAt(first, second);
    Q_EMIT songsReordered();
}

void Setlist::reorder(const QList<QUuid>& order) {
    QList<Song> listed;
    QList<qsizetype> places;
    for (const QUuid& songID : order) {
        const auto index = indexOf(songID);
        if (index && !places.contains(*index)) {
            listed.append(songs_.at(*index));
            places.append(*index);
        }
    }
    // For A B C D and the order D, A, the places 3 and 0 are sorted to 0 and 3, which gives D B C
    // A.
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < places.size(); ++i)
        songs_[places.at(i)] = std::move(listed[i]);
    Q_EMIT songsReordered();
}
