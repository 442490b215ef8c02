/*
 * Assembles the starter presets from two helpers: impact builds the single layer of an impact
 * effect and passes it to oneShot, which fills in the shared mode and envelope. Flash and Glitch
 * Burst call oneShot directly because they set their own layer parameters.
 */
#include "triggers/BuiltInMidiEffectPresets.h"

namespace {

// The release lies inside the duration rather than after it, so the time at full level is duration
// minus release.
MidiEffectPreset oneShot(const QString& name, QList<MidiEffectLayer> layers, double duration,
                         double release) {
    // With attack 0 the effect starts at its full level. Designated initialisers must keep the
    // order in which the fields are declared.
    return {.name = name,
            .effectLayers = std::move(layers),
            .mode = MidiEffectTriggerMode::oneShot,
            .duration = duration,
            .envelope = {.attack = 0, .sustain = 1.0, .release = release}};
}

// An impact effect's layer carries its full intensity and phase 0 for the editors; the engine
// drives impact effects by the envelope alone.
MidiEffectPreset impact(const QString& name, const QString& effectID, double duration,
                        double release) {
    // The parameter keys are built from the effect's ID: "subdrop" gives "subdrop.intensity" and
    // "subdrop.phase".
    const MidiEffectLayer layer{.effectID = effectID,
                                .parameterValues = {{effectID + QStringLiteral(".intensity"), 1.0f},
                                                    {effectID + QStringLiteral(".phase"), 0.0f}}};
    return oneShot(name, {layer}, duration, release);
}

} // namespace

QList<MidiEffectPreset> makeBuiltInMidiEffectPresets() {
    // The last two numbers are duration and release in seconds. Subdrop, 2.0 and 1.5, holds for
    // 0.5 and then falls for 1.5; Flash, 0.5 and 0.4, holds for just 0.1. Keep each release
    // shorter than its duration, or the effect starts falling at once.
    return {
        impact(QStringLiteral("Subdrop"), QStringLiteral("subdrop"), 2.0, 1.5),
        oneShot(QStringLiteral("Flash"),
                {{.effectID = QStringLiteral("invert"),
                  .parameterValues = {{QStringLiteral("invert.intensity"), 1.0f}}}},
                0.5, 0.4),
        oneShot(QStringLiteral("Glitch Burst"),
                {{.effectID = QStringLiteral("glitch"),
                  .parameterValues = {{QStringLiteral("glitch.intensity"), 0.8f},
                                      {QStringLiteral("glitch.blockHeight"), 0.6f}}},
                 {.effectID = QStringLiteral("rgbSplit"),
                  .parameterValues = {{QStringLiteral("rgbsplit.amount"), 0.5f}}}},
                1.0, 0.7),
        impact(QStringLiteral("Shockwave"), QStringLiteral("shockwave"), 1.5, 1.2),
        impact(QStringLiteral("Whiteout"), QStringLiteral("whiteout"), 0.8, 0.6),
        impact(QStringLiteral("Zoom Punch"), QStringLiteral("zoompunch"), 1.0, 0.8),
        impact(QStringLiteral("Glitch Slam"), QStringLiteral("glitchslam"), 0.6, 0.4),
        impact(QStringLiteral("Spin Kick"), QStringLiteral("spinkick"), 1.2, 1.0),
        impact(QStringLiteral("Bass Shake"), QStringLiteral("bassshake"), 1.4, 1.1),
        impact(QStringLiteral("Chroma Pulse"), QStringLiteral("chromapulse"), 1.0, 0.8),
        impact(QStringLiteral("Lightning"), QStringLiteral("lightning"), 0.7, 0.5),
        impact(QStringLiteral("Vortex"), QStringLiteral("vortex"), 1.3, 1.0),
        impact(QStringLiteral("Smear"), QStringLiteral("smear"), 0.9, 0.7),
    };
}
