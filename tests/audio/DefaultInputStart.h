#pragma once

#include "audio/AudioReactiveEngine.h"

#include <QTest>

// Starts the engine on the sound server's default input, trying again while the server's session
// manager has not yet chosen a default (a moment after its devices appear); whether it captures.
inline bool startOnTheDefaultInput(AudioReactiveEngine& engine, EffectManager& effects) {
    return QTest::qWaitFor(
        [&] {
            engine.startEffects(effects);
            return engine.isActive();
        },
        10000);
}
