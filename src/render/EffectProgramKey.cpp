/*
 * Packs a frame's needs into a bit mask and turns that mask into #define lines for the fragment
 * shader. The bit layout is shared: of() sets the bits, nameOfBit() names them and specialise()
 * writes a define for each set bit, so positions and names have to change together.
 */
#include "render/EffectProgramKey.h"

#include "render/EffectUniforms.h"

#include <cstddef>
#include <cstdint>

namespace {

using EffectCatalogue::shaderSwitches;

// The effects' switches take the low bits in catalogue order; the frame's formats and the
// overlay follow.
constexpr std::size_t switchCount = shaderSwitches.size();
// With 24 switches, for example, the effects take bits 0 to 23, these three take 24, 25 and 26,
// and bitCount is 27.
constexpr std::uint32_t rgbaFrameBit = 1u << switchCount;
constexpr std::uint32_t ycbcrFrameBit = 1u << (switchCount + 1);
constexpr std::uint32_t overlayBit = 1u << (switchCount + 2);
constexpr std::size_t bitCount = switchCount + 3;
// In the order of the three bits above, because nameOfBit indexes this array with bit -
// switchCount.
constexpr const char* formatAndOverlayNames[] = {"WITH_RGBA_FRAME", "WITH_YCBCR_FRAME",
                                                 "WITH_OVERLAY"};

static_assert(bitCount <= 32, "the key holds one bit per effect switch in 32 bits");

const char* nameOfBit(std::size_t bit) {
    return bit < switchCount ? shaderSwitches[bit].name : formatAndOverlayNames[bit - switchCount];
}

} // namespace

EffectProgramKey EffectProgramKey::general() {
    // Shifted in 64 bits because bitCount may reach 32, where shifting a 32-bit value would be
    // undefined. A bitCount of 27 gives 0x7FFFFFF.
    return EffectProgramKey(std::uint32_t((std::uint64_t(1) << bitCount) - 1));
}

EffectProgramKey EffectProgramKey::of(const EffectUniforms& block, bool hasChroma,
                                      bool hasOverlay) {
    // A frame's key has exactly one format bit; the general key has both.
    std::uint32_t bits = hasChroma ? ycbcrFrameBit : rgbaFrameBit;
    if (hasOverlay)
        bits |= overlayBit;
    for (std::size_t index = 0; index < switchCount; ++index)
        // The shader's own test of an on flag.
        if (block[shaderSwitches[index].onFlagIndex] > 0.5f)
            bits |= 1u << index;
    return EffectProgramKey(bits);
}

QByteArray EffectProgramKey::specialise(const QByteArray& fragmentSource) const {
    // GLSL requires #version ahead of the defines, so they go after the first line break. A text
    // without one is returned unchanged.
    const qsizetype versionEnd = fragmentSource.indexOf('\n');
    if (versionEnd < 0)
        return fragmentSource;
    QByteArray defines;
    for (std::size_t bit = 0; bit < bitCount; ++bit)
        if (bits_ & (1u << bit))
            defines += QByteArray("#define ") + nameOfBit(bit) + '\n';
    return fragmentSource.left(versionEnd + 1) + defines + "#line 2\n" +
           fragmentSource.mid(versionEnd + 1);
}
