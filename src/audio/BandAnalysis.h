#pragma once

#include "audio/AudioBandLevels.h"
#include "platform/media/FourierTransform.h"

#include <array>
#include <complex>
#include <memory>
#include <span>

// Turns one block of 512 samples of live input into the four band levels: the loudness of the
// block and the mean spectral magnitude below 200 Hz, from 200 Hz to 2 kHz and above 2 kHz, each
// scaled and limited to 0…1. A block quieter than the noise gate is silence (all four zero).
// Makes its transform and buffers once; analysing allocates nothing. One thread at a time.
class BandAnalysis {
public:
    static constexpr int blockSize = 512;

    BandAnalysis();
    ~BandAnalysis();
    BandAnalysis(const BandAnalysis&) = delete;
    BandAnalysis& operator=(const BandAnalysis&) = delete;

    AudioBandLevels analyze(std::span<const float, blockSize> block, double sampleRate,
                            float noiseGate);

private:
    void computeMagnitudes(std::span<const float, blockSize> block);
    float bandMean(int firstBin, int endBin) const;

    std::unique_ptr<FourierTransform> transform_;
    std::array<float, blockSize> window_{};
    // The transform's vector code needs its buffers aligned.
    alignas(64) std::array<std::complex<float>, blockSize> input_{};
    alignas(64) std::array<std::complex<float>, blockSize> output_{};
    std::array<float, blockSize / 2> magnitudes_{};
};
