#pragma once

#include "song-editor/timeline/TrackLayout.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantAnimation>

class TimelineTracks;

// The track rows as they are drawn while they move: after a row is expanded or collapsed its
// height goes between 44 and 120 points over 0.2 s, ease-in-out, and what is drawn in and beside
// it follows. Each view that draws track rows keeps one; started by the same change of the
// expanded tracks, they run in step. A click goes by where the rows end up, not by where they are
// drawn in between.
class TrackExpansionAnimation : public QObject {
    Q_OBJECT

public:
    static constexpr int durationMs = 200;

    explicit TrackExpansionAnimation(const TimelineTracks& tracks, QObject* parent = nullptr);

    // The rows' heights now.
    TrackRowHeights shownHeights() const;
    // How far the row is expanded now: 0 collapsed … 1 expanded.
    double expansion(const QString& effectID) const;
    bool isRunning() const { return progress_.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    // The rows moved: what is drawn by them is drawn anew.
    void stepped();

private:
    struct Move {
        double from = 0;
        double to = 0;
    };

    void expandedTracksChanged();

    const TimelineTracks& tracks_;
    QSet<QString> expanded_;
    // The rows that move, from and to their expansion.
    QHash<QString, Move> moves_;
    QVariantAnimation progress_;
};
