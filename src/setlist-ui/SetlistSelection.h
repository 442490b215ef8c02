#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

struct Song;

// The songs selected in the setlist, by id. It outlives what the table shows: a song hidden by
// the search stays selected, and the commands act on it too. Nothing prunes it but the commands
// that delete songs. Main thread.
class SetlistSelection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QSet<QUuid>& ids() const { return ids_; }
    qsizetype count() const { return ids_.size(); }
    bool contains(const QUuid& songID) const { return ids_.contains(songID); }
    void setIDs(const QSet<QUuid>& songIDs);
    void clear() { setIDs({}); }

    // The selected songs that are in the list, in the list's order.
    QList<QUuid> inOrderOf(const QList<Song>& songs) const;

Q_SIGNALS:
    void idsChanged();

private:
    QSet<QUuid> ids_;
};
