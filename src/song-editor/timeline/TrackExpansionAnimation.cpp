/*
 * Animates row heights after the set of expanded tracks changes. expandedTracksChanged records a
 * move for each affected row, one shared progress_ runs from 0 to 1 for all of them, and expansion
 * and shownHeights work out the present state on request; stepped tells the views to ask again.
 */
#include "song-editor/timeline/TrackExpansionAnimation.h"

#include "song-editor/timeline/TimelineTracks.h"
#include "ui/StageStyle.h"

TrackExpansionAnimation::TrackExpansionAnimation(const TimelineTracks& tracks, QObject* parent)
    : QObject(parent), tracks_(tracks), expanded_(tracks.expandedTrackIDs()) {
    const StageStyle::Animation easing = StageStyle::easeInOut(durationMs);
    progress_.setDuration(easing.durationMs);
    progress_.setEasingCurve(easing.curve);
    progress_.setStartValue(0.0);
    progress_.setEndValue(1.0);
    connect(&progress_, &QVariantAnimation::valueChanged, this, &TrackExpansionAnimation::stepped);
    connect(&progress_, &QVariantAnimation::finished, this, [this] {
        // With the moves gone, rows are read from expanded_ again. The extra step lets views draw
        // once more with isRunning false.
        moves_.clear();
        Q_EMIT stepped();
    });
    connect(&tracks, &TimelineTracks::expandedTrackIDsChanged, this,
            &TrackExpansionAnimation::expandedTracksChanged);
}

double TrackExpansionAnimation::expansion(const QString& effectID) const {
    if (const auto move = moves_.constFind(effectID); move != moves_.cend()) {
        const double progress = progress_.currentValue().toDouble();
        // A move from 0.5 to 0 at progress 0.2 gives 0.4, hence a row 44 + 0.4 × 76 = 74.4 points
        // high.
        return move->from + (move->to - move->from) * progress;
    }
    return expanded_.contains(effectID) ? 1 : 0;
}

TrackRowHeights TrackExpansionAnimation::shownHeights() const {
    QHash<QString, double> moving;
    for (auto move = moves_.cbegin(); move != moves_.cend(); ++move)
        moving.insert(move.key(), TrackLayout::collapsedTrackHeight +
                                      expansion(move.key()) * (TrackLayout::expandedTrackHeight -
                                                               TrackLayout::collapsedTrackHeight));
    return {expanded_, moving};
}

// Every row that changed starts from where it is drawn now, also one that was still moving.
void TrackExpansionAnimation::expandedTracksChanged() {
    const QSet<QString>& expanded = tracks_.expandedTrackIDs();
    QSet<QString> changed = (expanded - expanded_) + (expanded_ - expanded);
    for (auto move = moves_.cbegin(); move != moves_.cend(); ++move)
        changed.insert(move.key());
    QHash<QString, Move> moves;
    // expansion still reads the old moves, progress and set here, so all three may be replaced
    // only after this loop.
    for (const QString& effectID : changed)
        moves.insert(effectID, {expansion(effectID), expanded.contains(effectID) ? 1.0 : 0.0});
    // Stopping early does not emit finished, so the handler that clears the moves does not run.
    progress_.stop();
    moves_ = moves;
    expanded_ = expanded;
    if (moves_.isEmpty())
        return;
    progress_.setCurrentTime(0);
    progress_.start();
}
