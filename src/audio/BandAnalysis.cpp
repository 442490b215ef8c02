/*
 * Measures a block's loudness first and returns silence if the noise gate is not reached, which
 * spares the transform. Otherwise the block is windowed and transformed, and the magnitudes of its
 * lower half spectrum are averaged over three adjoining ranges of bins. The buffers are members
 * that each call overwrites, so calls must not overlap.
 */
#include "audio/BandAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace {

// The spectrum of a real signal is mirrored in its upper half, so 256 of the 512 bins carry
// everything.
constexpr int magnitudeCount = BandAnalysis::blockSize / 2;
constexpr double bassLimitHz = 200;
constexpr double midLimitHz = 2000;
constexpr float bassScale = 6;
constexpr float midScale = 8;
constexpr float highScale = 12;
constexpr float loudnessScale = 4;

float scaledLevel(float value, float scale) {
    return std::min(scale * value, 1.0f);
}

// The first bin at or above `limitHz`, or nullopt when the sample rate gives no usable width.
std::optional<int> firstBinAbove(double limitHz, double binWidth) {
    // At 48,000 Hz a bin is 93.75 Hz wide: 200 Hz gives 2.13, cut to 2, and 2,000 Hz gives 21.33,
    // cut to 21. Bass is then bins 0 to 1, mid 2 to 20 and high 21 to 255. A sample rate of 0
    // makes the quotient infinite.
    const double bins = limitHz / binWidth;
    if (!std::isfinite(bins))
        return std::nullopt;
    // Limited before the cast, as a double beyond the range of int must not be converted.
    return static_cast<int>(std::clamp(bins, 0.0, double(magnitudeCount)));
}

} // namespace

BandAnalysis::BandAnalysis() {
    // A Hann window scaled so that its root mean square is 1: c·(1 − cos(2πn/N)), c = √(2/3).
    const float scale = std::sqrt(2.0f / 3.0f);
    for (int n = 0; n < blockSize; ++n)
        window_[n] = scale * (1 - std::cos(2 * std::numbers::pi_v<float> * n / blockSize));

    transform_ = FourierTransform::make(blockSize);
    // Throwing here lets computeMagnitudes use the transform without a check.
    if (!transform_)
        throw std::runtime_error("The band analysis could not set up its Fourier transform");
}

BandAnalysis::~BandAnalysis() = default;

AudioBandLevels BandAnalysis::analyze(std::span<const float, blockSize> block, double sampleRate,
                                      float noiseGate) {
    const float sumOfSquares =
        std::transform_reduce(block.begin(), block.end(), 0.0f, std::plus<>(),
                              [](float sample) { return sample * sample; });
    const float loudness = std::sqrt(sumOfSquares / blockSize);
    // Written as a negation so that a loudness that is not a number counts as silence too.
    if (!(loudness >= noiseGate))
        return {};

    AudioBandLevels levels;
    levels.rms = scaledLevel(loudness, loudnessScale);
    const double binWidth = sampleRate / blockSize;
    const auto bassEnd = firstBinAbove(bassLimitHz, binWidth);
    const auto midEnd = firstBinAbove(midLimitHz, binWidth);
    // Without usable bins the loudness is still reported and the three bands stay at their
    // defaults.
    if (!bassEnd || !midEnd)
        return levels;

    computeMagnitudes(block);
    levels.bass = scaledLevel(bandMean(0, *bassEnd), bassScale);
    levels.mid = scaledLevel(bandMean(*bassEnd, *midEnd), midScale);
    levels.high = scaledLevel(bandMean(*midEnd, magnitudeCount), highScale);
    return levels;
}

void BandAnalysis::computeMagnitudes(std::span<const float, blockSize> block) {
    for (int n = 0; n < blockSize; ++n)
        input_[n] = {block[n] * window_[n], 0};
    transform_->run(input_, output_);
    for (int k = 0; k < magnitudeCount; ++k)
        magnitudes_[k] = std::hypot(output_[k].real(), output_[k].imag()) * 2 / blockSize;
}

float BandAnalysis::bandMean(int firstBin, int endBin) const {
    // A range can be empty: at 4,000 Hz the mid band ends at bin 256, which leaves none for the
    // high band and would divide by zero.
    if (endBin <= firstBin)
        return 0;
    const float sum =
        std::accumulate(magnitudes_.begin() + firstBin, magnitudes_.begin() + endBin, 0.0f);
    return sum / float(endBin - firstBin);
}
