#pragma once

#include "playback/ClipState.h"
#include "playback/Song.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

// The setlist: the songs in their order, with each song's run-time state. It only holds the
// list and tells what changed in it; the performer's edits, playing and arming act on it from
// outside. Main thread.
//
// Songs are found by id; where two songs share an id, the first one is meant.
class Setlist : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<Song>& songs() const { return songs_; }
    // The first song with the id, or null.
    const Song* song(const QUuid& songID) const;
    std::optional<qsizetype> indexOf(const QUuid& songID) const;
    // The lowest note 0…127 that no song uses; 127 when all are used.
    int nextFreeNote() const;

    // Replaces the whole list.
    void setSongs(const QList<Song>& songs);
    void append(Song song);
    // Inserts the song at the position, or at the end when the position lies beyond it.
    void insert(qsizetype index, Song song);
    // Removes the song at the position, which must be one of the list's.
    void removeAt(qsizetype index);
    // Changes the first song with the id in place; false when no song has it.
    bool update(const QUuid& songID, const std::function<void(Song&)>& change);
    // Sets the state of the first song with the id; nothing when no song has it.
    void setClipState(const QUuid& songID, ClipState state);
    // Every song idle, but the armed one, which is armed again (one notification per song).
    void resetClipStates(const std::optional<QUuid>& armedSongID);
    // Swaps the songs at two positions.
    void swap(qsizetype first, qsizetype second);
    // Puts the listed songs back in the listed order, in the places that listed songs take now;
    // songs not listed keep their places, and ids no song has are passed over.
    void reorder(const QList<QUuid>& order);

Q_SIGNALS:
    // The list as a whole was replaced.
    void songsChanged();
    // The same songs stand in another order.
    void songsReordered();
    // One song was added at the position.
    void songInserted(qsizetype index);
    // The song at the position was taken out.
    void songRemoved(qsizetype index);
    // The song at the position changed in place (its state, name, source, …).
    void songChanged(qsizetype index);

private:
    QList<Song> songs_;
};
