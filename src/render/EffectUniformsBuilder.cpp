#include "render/EffectUniformsBuilder.h"

#include "render/EffectManager.h"

namespace {

using Overlay = MidiEffectOverlay;
using OverlayField = float Overlay::*;

// The on request, intensity and phase fields of one impact effect in an overlay record.
struct ImpactRequests {
    OverlayField isOn;
    OverlayField intensity;
    OverlayField phase;
};

// The four block fields of one impact effect.
struct ImpactUniforms {
    float& isOn;
    float& intensity;
    float& phase;
    float& scale;
};

class Merge {
public:
    Merge(const Overlay& midi, const Overlay& choreography)
        : midi_(midi), choreography_(choreography) {}

    float flag(const VideoEffect& effect, OverlayField request) const {
        return effect.isOn() || midi_.*request > 0 || choreography_.*request > 0 ? 1.0f : 0.0f;
    }

    float amount(float value, OverlayField amount) const {
        const float sum = choreography_.*amount + (midi_.*amount + value);
        return sum > 1 ? 1.0f : sum;
    }

    void impact(const ImpactEffect& effect, ImpactRequests requests, ImpactUniforms out) const {
        out.isOn = flag(effect, requests.isOn);
        if (midi_.*requests.intensity > 0)
            out.intensity = midi_.*requests.intensity;
        else if (choreography_.*requests.intensity > 0)
            out.intensity = choreography_.*requests.intensity;
        else
            out.intensity = effect.intensity();
        if (midi_.*requests.isOn > 0)
            out.phase = midi_.*requests.phase;
        else if (choreography_.*requests.isOn > 0)
            out.phase = choreography_.*requests.phase;
        else
            out.phase = effect.phase();
        out.scale = effect.scale();
    }

private:
    const Overlay& midi_;
    const Overlay& choreography_;
};

} // namespace

void EffectUniformsBuilder::buildUniforms(const EffectManager& m, EffectUniforms& b) {
    const Overlay midi = m.midiOverlay();
    const Overlay choreography = m.choreographyOverlay();
    const Merge merge(midi, choreography);

    b.invertIsOn = merge.flag(m.invert(), &Overlay::invertIsOn);
    b.invertIntensity = merge.amount(m.invert().intensity(), &Overlay::invertIntensity);

    b.strobeIsOn = merge.flag(m.strobe(), &Overlay::strobeIsOn);
    b.strobeSpeed = m.strobe().speed();
    b.strobeDutyCycle = m.strobe().dutyCycle();

    b.rgbSplitIsOn = merge.flag(m.rgbSplit(), &Overlay::rgbSplitIsOn);
    b.rgbSplitAmount = merge.amount(m.rgbSplit().amount(), &Overlay::rgbSplitAmount);
    b.rgbSplitAngle = m.rgbSplit().angle();

    b.colorWashIsOn = merge.flag(m.colorWash(), &Overlay::colorWashIsOn);
    b.colorWashHue = m.colorWash().hue();
    b.colorWashSaturation = m.colorWash().saturation();
    b.colorWashIntensity = merge.amount(m.colorWash().intensity(), &Overlay::colorWashIntensity);

    b.hueShiftIsOn = merge.flag(m.hueShift(), &Overlay::hueShiftIsOn);
    b.hueShiftAmount = merge.amount(m.hueShift().shift(), &Overlay::hueShiftAmount);

    b.zoomIsOn = merge.flag(m.zoom(), &Overlay::zoomIsOn);
    b.zoomAmount = merge.amount(m.zoom().amount(), &Overlay::zoomAmount);
    b.zoomCenterX = m.zoom().centerX();
    b.zoomCenterY = m.zoom().centerY();

    b.mirrorIsOn = merge.flag(m.mirror(), &Overlay::mirrorIsOn);
    b.mirrorMode = m.mirror().mode();
    b.mirrorOffset = m.mirror().offset();

    b.pixelateIsOn = merge.flag(m.pixelate(), &Overlay::pixelateIsOn);
    b.pixelateBlockSize = merge.amount(m.pixelate().blockSize(), &Overlay::pixelateBlockSize);

    b.scanLinesIsOn = merge.flag(m.scanLines(), &Overlay::scanLinesIsOn);
    b.scanLinesDensity = m.scanLines().density();
    b.scanLinesIntensity = merge.amount(m.scanLines().intensity(), &Overlay::scanLinesIntensity);
    b.scanLinesSpeed = m.scanLines().speed();

    b.glitchIsOn = merge.flag(m.glitch(), &Overlay::glitchIsOn);
    b.glitchIntensity = merge.amount(m.glitch().intensity(), &Overlay::glitchIntensity);
    b.glitchBlockHeight = merge.amount(m.glitch().blockHeight(), &Overlay::glitchBlockHeight);

    b.grainIsOn = merge.flag(m.filmGrain(), &Overlay::grainIsOn);
    b.grainIntensity = merge.amount(m.filmGrain().intensity(), &Overlay::grainIntensity);
    b.grainSize = m.filmGrain().size();

    b.vignetteIsOn = merge.flag(m.vignette(), &Overlay::vignetteIsOn);
    b.vignetteIntensity = merge.amount(m.vignette().intensity(), &Overlay::vignetteIntensity);
    b.vignetteRadius = m.vignette().radius();

    b.kaleidoscopeIsOn = merge.flag(m.kaleidoscope(), &Overlay::kaleidoscopeIsOn);
    b.kaleidoscopeSegments = m.kaleidoscope().segments();
    b.kaleidoscopeRotation = m.kaleidoscope().rotation();

    merge.impact(m.subdrop(),
                 {&Overlay::subdropIsOn, &Overlay::subdropIntensity, &Overlay::subdropPhase},
                 {b.subdropIsOn, b.subdropIntensity, b.subdropPhase, b.subdropScale});
    merge.impact(m.shockwave(),
                 {&Overlay::shockwaveIsOn, &Overlay::shockwaveIntensity, &Overlay::shockwavePhase},
                 {b.shockwaveIsOn, b.shockwaveIntensity, b.shockwavePhase, b.shockwaveScale});
    merge.impact(m.whiteout(),
                 {&Overlay::whiteoutIsOn, &Overlay::whiteoutIntensity, &Overlay::whiteoutPhase},
                 {b.whiteoutIsOn, b.whiteoutIntensity, b.whiteoutPhase, b.whiteoutScale});
    merge.impact(m.zoomPunch(),
                 {&Overlay::zoompunchIsOn, &Overlay::zoompunchIntensity, &Overlay::zoompunchPhase},
                 {b.zoompunchIsOn, b.zoompunchIntensity, b.zoompunchPhase, b.zoompunchScale});
    merge.impact(
        m.glitchSlam(),
        {&Overlay::glitchslamIsOn, &Overlay::glitchslamIntensity, &Overlay::glitchslamPhase},
        {b.glitchslamIsOn, b.glitchslamIntensity, b.glitchslamPhase, b.glitchslamScale});
    merge.impact(m.spinKick(),
                 {&Overlay::spinkickIsOn, &Overlay::spinkickIntensity, &Overlay::spinkickPhase},
                 {b.spinkickIsOn, b.spinkickIntensity, b.spinkickPhase, b.spinkickScale});
    merge.impact(m.bassShake(),
                 {&Overlay::bassshakeIsOn, &Overlay::bassshakeIntensity, &Overlay::bassshakePhase},
                 {b.bassshakeIsOn, b.bassshakeIntensity, b.bassshakePhase, b.bassshakeScale});
    merge.impact(
        m.chromaPulse(),
        {&Overlay::chromapulseIsOn, &Overlay::chromapulseIntensity, &Overlay::chromapulsePhase},
        {b.chromapulseIsOn, b.chromapulseIntensity, b.chromapulsePhase, b.chromapulseScale});
    merge.impact(m.lightning(),
                 {&Overlay::lightningIsOn, &Overlay::lightningIntensity, &Overlay::lightningPhase},
                 {b.lightningIsOn, b.lightningIntensity, b.lightningPhase, b.lightningScale});
    merge.impact(m.vortex(),
                 {&Overlay::vortexIsOn, &Overlay::vortexIntensity, &Overlay::vortexPhase},
                 {b.vortexIsOn, b.vortexIntensity, b.vortexPhase, b.vortexScale});
    merge.impact(m.smear(), {&Overlay::smearIsOn, &Overlay::smearIntensity, &Overlay::smearPhase},
                 {b.smearIsOn, b.smearIntensity, b.smearPhase, b.smearScale});
}

void EffectUniformsBuilder::buildUniforms(const std::weak_ptr<EffectManager>& manager,
                                          EffectUniforms& block) {
    if (const std::shared_ptr<EffectManager> strong = manager.lock())
        buildUniforms(*strong, block);
}
