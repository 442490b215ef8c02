/*
 * Computes a deck's state from the given inputs alone: crossfade 0.5 under master 0.5 gives
 * opacity 0.25, while the active deck of a playing song stays visible even at 0.
 */
#include "output/OutputDeckRules.h"

namespace OutputDeckRules {

DeckState deckState(const Inputs& inputs, ActiveDeck deck, double renderActivityThreshold) {
    DeckState state;
    const double crossfade = deck == ActiveDeck::A ? inputs.opacityA : inputs.opacityB;
    state.opacity = crossfade * inputs.masterOpacity;
    state.isVisible =
        (inputs.isPlaying && inputs.activeDeck == deck) || state.opacity > renderActivityThreshold;
    state.isActive = state.isVisible || inputs.prerolledStandbyDeck == deck;
    return state;
}

} // namespace OutputDeckRules
