#pragma once

#include <memory>

class EffectManager;
class SyphonOutputManager;

// What the stage output draws with and feeds besides the decks: the effect manager whose effects
// it shows and the frame share it publishes to. The output window manager is built with the
// record, which its owner keeps: the application makes the window manager before both and
// completes the record as soon as they exist, before anything else runs. Either may be missing
// (in tests).
struct OutputLinks {
    std::shared_ptr<EffectManager> effectManager = nullptr;
    SyphonOutputManager* syphonManager = nullptr;
};

// A record that names neither.
inline const OutputLinks& noOutputLinks() {
    static const OutputLinks none;
    return none;
}
