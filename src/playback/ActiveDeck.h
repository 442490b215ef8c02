#pragma once

// The two playback decks. The active deck shows the current song; the other one is the standby
// deck on which the next song is prepared.
enum class ActiveDeck { A, B };
