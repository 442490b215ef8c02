#include "render/EffectProgramKey.h"

#include "render/EffectUniforms.h"

#include <array>
#include <cstddef>

namespace {

struct KeyedCode {
    const char* name;
    // The block's float that switches the code on; none for the frame's format and overlay.
    std::ptrdiff_t onFlagIndex;
};

constexpr std::ptrdiff_t flagIndex(std::size_t offset) {
    return std::ptrdiff_t(offset / sizeof(float));
}

#define EFFECT_CODE(name, flag)                                                                    \
    KeyedCode {                                                                                    \
        name, flagIndex(offsetof(EffectUniforms, flag))                                            \
    }

// The shader's names, in the order of the bits.
constexpr std::array keyedCode = {
    EFFECT_CODE("WITH_INVERT", invertIsOn),
    EFFECT_CODE("WITH_STROBE", strobeIsOn),
    EFFECT_CODE("WITH_RGB_SPLIT", rgbSplitIsOn),
    EFFECT_CODE("WITH_COLOR_WASH", colorWashIsOn),
    EFFECT_CODE("WITH_HUE_SHIFT", hueShiftIsOn),
    EFFECT_CODE("WITH_ZOOM", zoomIsOn),
    EFFECT_CODE("WITH_MIRROR", mirrorIsOn),
    EFFECT_CODE("WITH_PIXELATE", pixelateIsOn),
    EFFECT_CODE("WITH_SCAN_LINES", scanLinesIsOn),
    EFFECT_CODE("WITH_GLITCH", glitchIsOn),
    EFFECT_CODE("WITH_GRAIN", grainIsOn),
    EFFECT_CODE("WITH_VIGNETTE", vignetteIsOn),
    EFFECT_CODE("WITH_KALEIDOSCOPE", kaleidoscopeIsOn),
    EFFECT_CODE("WITH_SUBDROP", subdropIsOn),
    EFFECT_CODE("WITH_SHOCKWAVE", shockwaveIsOn),
    EFFECT_CODE("WITH_WHITEOUT", whiteoutIsOn),
    EFFECT_CODE("WITH_ZOOM_PUNCH", zoompunchIsOn),
    EFFECT_CODE("WITH_GLITCH_SLAM", glitchslamIsOn),
    EFFECT_CODE("WITH_SPIN_KICK", spinkickIsOn),
    EFFECT_CODE("WITH_BASS_SHAKE", bassshakeIsOn),
    EFFECT_CODE("WITH_CHROMA_PULSE", chromapulseIsOn),
    EFFECT_CODE("WITH_LIGHTNING", lightningIsOn),
    EFFECT_CODE("WITH_VORTEX", vortexIsOn),
    EFFECT_CODE("WITH_SMEAR", smearIsOn),
    KeyedCode{"WITH_RGBA_FRAME", -1},
    KeyedCode{"WITH_YCBCR_FRAME", -1},
    KeyedCode{"WITH_OVERLAY", -1},
};

#undef EFFECT_CODE

constexpr std::size_t effectCount = 24;
constexpr std::uint32_t rgbaFrameBit = 1u << effectCount;
constexpr std::uint32_t ycbcrFrameBit = 1u << (effectCount + 1);
constexpr std::uint32_t overlayBit = 1u << (effectCount + 2);

static_assert(keyedCode.size() == effectCount + 3);

} // namespace

EffectProgramKey EffectProgramKey::general() {
    return EffectProgramKey((1u << keyedCode.size()) - 1);
}

EffectProgramKey EffectProgramKey::of(const EffectUniforms& block, bool hasChroma,
                                      bool hasOverlay) {
    const auto* floats = reinterpret_cast<const float*>(&block);
    std::uint32_t bits = hasChroma ? ycbcrFrameBit : rgbaFrameBit;
    if (hasOverlay)
        bits |= overlayBit;
    for (std::size_t index = 0; index < effectCount; ++index)
        // The shader's own test of an on flag.
        if (floats[keyedCode[index].onFlagIndex] > 0.5f)
            bits |= 1u << index;
    return EffectProgramKey(bits);
}

QByteArray EffectProgramKey::specialise(const QByteArray& fragmentSource) const {
    const qsizetype versionEnd = fragmentSource.indexOf('\n');
    if (versionEnd < 0)
        return fragmentSource;
    QByteArray defines;
    for (std::size_t index = 0; index < keyedCode.size(); ++index)
        if (bits_ & (1u << index))
            defines += QByteArray("#define ") + keyedCode[index].name + '\n';
    return fragmentSource.left(versionEnd + 1) + defines + "#line 2\n" +
           fragmentSource.mid(versionEnd + 1);
}
