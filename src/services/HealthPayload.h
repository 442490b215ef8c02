#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The status the remote control tells: what plays, what is armed, the stage output, the
// inputs, the sound, and one entry per song, which the record keeps written as the document
// carries it (the one part that grows with the setlist). The names of songs keep at most
// `longestName` characters, their start and end: the document stays small whatever a project
// holds.
struct HealthPayload {
    static constexpr qsizetype longestName = 200;

    struct SongInfo {
        QUuid id;
        QString name;
        qint64 note = 0;
        bool isGenerator = false;
        bool isArmed = false;
        bool isCurrent = false;
    };

    QString appName;
    QString version;
    qint64 uptimeSeconds = 0;
    std::optional<QString> projectName;
    qint64 songCount = 0;
    std::optional<QString> armedSongName;
    bool isPlaying = false;
    std::optional<QString> currentClipName;
    bool isLive = false;
    bool isSyphonOnly = false;
    QStringList midiSourceNames;
    bool oscEnabled = false;
    bool oscListening = false;
    bool syphonEnabled = false;
    bool syphonHasClients = false;
    bool isMuted = false;
    std::optional<QString> audioOutputDevice;
    bool audioReactiveActive = false;
    std::optional<QString> audioInputDevice;
    std::optional<QString> lastTrigger;
    std::optional<qint64> lastTriggerSecondsAgo;
    QString timestamp;
    // The "songs" array, written: an object per song with its id (upper-case 8-4-4-4-12), name,
    // note, and whether it is a generator, armed or playing.
    QByteArray songsJson = "[]";

    // Writes the song's entry after those of `songsJson` ("[" before the first; the caller
    // closes the array).
    static void appendSong(QByteArray& songsJson, const SongInfo& song);

    // Compact, keys sorted, absent values left out, "/" escaped.
    QByteArray toJson() const;

    // "<m>m" below an hour, else "<h>h <m>m".
    static QString uptimeText(qint64 seconds);
};
