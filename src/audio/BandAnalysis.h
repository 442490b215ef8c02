#pragma once

#include "audio/AudioBandLevels.h"

#include <array>
#include <memory>
#include <span>

struct AVTXContext;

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
    struct Complex {
        float re;
        float im;
    };
    struct TransformDeleter {
        void operator()(AVTXContext* context) const;
    };

    void computeMagnitudes(std::span<const float, blockSize> block);
    float bandMean(int firstBin, int endBin) const;

    std::unique_ptr<AVTXContext, TransformDeleter> transform_;
    void (*runTransform_)(AVTXContext*, void*, void*, std::ptrdiff_t) = nullptr;
    std::array<float, blockSize> window_{};
    // The transform's vector code needs its buffers aligned.
    alignas(64) std::array<Complex, blockSize> input_{};
    alignas(64) std::array<Complex, blockSize> output_{};
    std::array<float, blockSize / 2> magnitudes_{};
};
