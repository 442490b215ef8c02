#pragma once

#include "playback/ActiveDeck.h"

#include <optional>

// How the output shows each deck, from the playback state: the deck's opacity, whether it is on
// screen (draws) and whether it keeps its display link running.
namespace OutputDeckRules {

struct Inputs {
    bool isPlaying = false;
    ActiveDeck activeDeck = ActiveDeck::A;
    double opacityA = 1;
    double opacityB = 0;
    double masterOpacity = 1;
    std::optional<ActiveDeck> prerolledStandbyDeck;
};

struct DeckState {
    // The crossfade opacity times the master opacity.
    double opacity = 0;
    // The active deck of a playing song, or a deck above the threshold (strictly).
    bool isVisible = false;
    // Visible, or holding the prerolled standby song.
    bool isActive = false;
};

DeckState deckState(const Inputs& inputs, ActiveDeck deck, double renderActivityThreshold);

} // namespace OutputDeckRules
