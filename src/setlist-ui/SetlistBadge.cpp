/*
 * Maps a clip state or loop mode to a word and colour, and hover progress to a fill opacity and
 * scale.
 */
#include "setlist-ui/SetlistBadge.h"

#include "ui/StageStyle.h"

#include <QCoreApplication>

SetlistBadge SetlistBadge::forState(ClipState state) {
    switch (state) {
    case ClipState::idle:
        // Leads to the return after the switch, which also serves a value outside the listed
        // states.
        break;
    case ClipState::loading:
        return {QStringLiteral("Load"), StageStyle::accent};
    case ClipState::armed:
        return {QStringLiteral("Arm"), StageStyle::green};
    case ClipState::playing:
        return {QStringLiteral("Play"), StageStyle::red};
    }
    return {QStringLiteral("Idle"), StageStyle::white35};
}

SetlistBadge SetlistBadge::forMode(bool isLooping) {
    if (isLooping)
        return {QCoreApplication::translate("SetlistBadge", "Loop"), StageStyle::green};
    return {QCoreApplication::translate("SetlistBadge", "1-shot"), StageStyle::orange};
}

// Linear between rest and hover: 0.5 gives opacity 0.23 and scale 1.025. Progress isn't clamped.
SetlistBadge::Look SetlistBadge::lookAt(double hoverProgress) {
    return {fillOpacity + (hoveredFillOpacity - fillOpacity) * hoverProgress,
            1 + (hoveredScale - 1) * hoverProgress};
}
