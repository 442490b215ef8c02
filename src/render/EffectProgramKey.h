#pragma once

#include <QByteArray>

#include <cstdint>

struct EffectUniforms;

// What an effect program is specialised on, one bit each: the effects that are on, the frame's
// format (one RGBA texture, or luma and chroma planes) and whether an overlay composite is laid
// on top. A program keeps only the code of its key's bits, so a frame with every effect off costs
// what sampling the frame costs. The general key has every bit: its program draws any frame.
class EffectProgramKey {
public:
    static EffectProgramKey general();
    // The key of a frame: the effects the block switches on, its format and overlay.
    static EffectProgramKey of(const EffectUniforms& block, bool hasChroma, bool hasOverlay);

    // The fragment shader's text with this key's names defined right after its #version line
    // (line numbers in compiler messages stay those of the text).
    QByteArray specialise(const QByteArray& fragmentSource) const;

    std::uint32_t bits() const { return bits_; }
    bool operator==(const EffectProgramKey&) const = default;

private:
    explicit EffectProgramKey(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_;
};
