#include "triggers/OverlayFields.h"

#include <QHash>

#include <algorithm>

namespace {

using Field = float MidiEffectOverlay::*;
using Overlay = MidiEffectOverlay;

struct ImpactFields {
    Field isOn;
    Field intensity;
    Field phase;
};

const QHash<QString, ImpactFields>& impactFields() {
    static const QHash<QString, ImpactFields> fields = {
        {"subdrop", {&Overlay::subdropIsOn, &Overlay::subdropIntensity, &Overlay::subdropPhase}},
        {"shockwave",
         {&Overlay::shockwaveIsOn, &Overlay::shockwaveIntensity, &Overlay::shockwavePhase}},
        {"whiteout",
         {&Overlay::whiteoutIsOn, &Overlay::whiteoutIntensity, &Overlay::whiteoutPhase}},
        {"zoompunch",
         {&Overlay::zoompunchIsOn, &Overlay::zoompunchIntensity, &Overlay::zoompunchPhase}},
        {"glitchslam",
         {&Overlay::glitchslamIsOn, &Overlay::glitchslamIntensity, &Overlay::glitchslamPhase}},
        {"spinkick",
         {&Overlay::spinkickIsOn, &Overlay::spinkickIntensity, &Overlay::spinkickPhase}},
        {"bassshake",
         {&Overlay::bassshakeIsOn, &Overlay::bassshakeIntensity, &Overlay::bassshakePhase}},
        {"chromapulse",
         {&Overlay::chromapulseIsOn, &Overlay::chromapulseIntensity, &Overlay::chromapulsePhase}},
        {"lightning",
         {&Overlay::lightningIsOn, &Overlay::lightningIntensity, &Overlay::lightningPhase}},
        {"vortex", {&Overlay::vortexIsOn, &Overlay::vortexIntensity, &Overlay::vortexPhase}},
        {"smear", {&Overlay::smearIsOn, &Overlay::smearIntensity, &Overlay::smearPhase}},
    };
    return fields;
}

const QHash<QString, Field>& flagFields() {
    static const QHash<QString, Field> fields = {
        {"invert", &Overlay::invertIsOn},
        {"strobe", &Overlay::strobeIsOn},
        {"rgbSplit", &Overlay::rgbSplitIsOn},
        {"colorWash", &Overlay::colorWashIsOn},
        {"hueShift", &Overlay::hueShiftIsOn},
        {"zoom", &Overlay::zoomIsOn},
        {"mirror", &Overlay::mirrorIsOn},
        {"pixelate", &Overlay::pixelateIsOn},
        {"scanLines", &Overlay::scanLinesIsOn},
        {"glitch", &Overlay::glitchIsOn},
        {"filmGrain", &Overlay::grainIsOn},
        {"vignette", &Overlay::vignetteIsOn},
        {"kaleidoscope", &Overlay::kaleidoscopeIsOn},
    };
    return fields;
}

const QHash<QString, Field>& amountFields() {
    static const QHash<QString, Field> fields = {
        {"invert.intensity", &Overlay::invertIntensity},
        {"rgbsplit.amount", &Overlay::rgbSplitAmount},
        {"colorwash.intensity", &Overlay::colorWashIntensity},
        {"hueshift.shift", &Overlay::hueShiftAmount},
        {"zoom.amount", &Overlay::zoomAmount},
        {"pixelate.blockSize", &Overlay::pixelateBlockSize},
        {"scanlines.intensity", &Overlay::scanLinesIntensity},
        {"glitch.intensity", &Overlay::glitchIntensity},
        {"glitch.blockHeight", &Overlay::glitchBlockHeight},
        {"grain.intensity", &Overlay::grainIntensity},
        {"vignette.intensity", &Overlay::vignetteIntensity},
    };
    return fields;
}

} // namespace

namespace OverlayFields {

const QSet<QString>& impactEffectIDs() {
    static const QSet<QString> ids(impactFields().keyBegin(), impactFields().keyEnd());
    return ids;
}

bool isImpactEffect(const QString& effectID) {
    return impactFields().contains(effectID);
}

void applyImpact(MidiEffectOverlay& overlay, const QString& effectID, float intensity,
                 float phase) {
    const auto fields = impactFields().constFind(effectID);
    if (fields == impactFields().cend() || !(intensity > overlay.*fields->intensity))
        return;
    overlay.*fields->isOn = 1.0f;
    overlay.*fields->intensity = intensity;
    overlay.*fields->phase = phase;
}

void setEffectFlag(MidiEffectOverlay& overlay, const QString& effectID) {
    if (const Field field = flagFields().value(effectID))
        overlay.*field = 1.0f;
}

void addAmount(MidiEffectOverlay& overlay, const QString& parameterID, float amount) {
    if (const Field field = amountFields().value(parameterID))
        overlay.*field = std::min(overlay.*field + amount, 1.0f);
}

} // namespace OverlayFields
