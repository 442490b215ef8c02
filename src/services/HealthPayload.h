#pragma once

#include "services/JsonStringLiteral.h"
#include "services/RemoteLinks.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The status the remote control tells: what plays, what is armed, the stage output, the
// inputs, the sound, and one entry per song. Gathered afresh for each request from the linked
// managers; a manager not linked gives empty values. The names of songs keep at most
// `longestName` characters, their start and end: the document stays small whatever a project
// holds.
struct HealthPayload {
    static constexpr qsizetype longestName = 200;

    struct SongInfo {
        QString id; // upper-case 8-4-4-4-12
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
    QList<SongInfo> songs;

    // `sinceLastTrigger` counts only when `lastTriggerName` is present.
    static HealthPayload gather(const RemoteLinks& links, const QElapsedTimer& sinceStart,
                                const std::optional<QString>& lastTriggerName,
                                const QElapsedTimer& sinceLastTrigger);

    // Compact, keys sorted, absent values left out.
    QByteArray toJson(JsonStringLiteral::Escapes escapes) const;

    // "<m>m" below an hour, else "<h>h <m>m".
    static QString uptimeText(qint64 seconds);
};
