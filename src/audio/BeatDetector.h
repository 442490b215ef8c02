#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the tempo detection found: beats per minute (a whole number) and how far the best
// autocorrelation score stands above the mean (0…1).
struct BeatDetectionResult {
    double bpm = 0;
    double confidence = 0;
};

// Estimates the tempo of a mono signal of 44,100 samples a second: an energy envelope of frames
// of 1,024 samples every 512, its positive differences as onsets, the autocorrelation of the
// onsets over the lags of 60 to 200 beats per minute, one octave correction, and a confidence
// from the best score over the mean. Stateless.
class BeatDetector {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int frameSize = 1024;
    static constexpr int hopSize = 512;
    // Fewer samples (3 s of sound or less) give no result.
    static constexpr size_t minimumSampleCount = 132301;
    // Envelopes of this many values or fewer give no result.
    static constexpr size_t minimumEnvelopeLength = 201;
    static constexpr double envelopeRate = double(sampleRate) / hopSize;

    // Runs the analysis on a pool thread and calls `done` on the main thread with the result,
    // or with none for a signal that is too short, silent or without a tempo. Main thread.
    static void detectBPM(std::shared_ptr<const std::vector<float>> samples,
                          std::function<void(std::optional<BeatDetectionResult>)> done);
    // The analysis itself, on the calling thread.
    static std::optional<BeatDetectionResult> analyse(const std::vector<float>& samples);

    // One onset value per frame, 0…1: the rise of the frame's energy (root mean square) over the
    // frame before, scaled so that the largest is 1. Empty for fewer than two frames.
    static std::vector<float> computeOnsetEnvelope(const std::vector<float>& samples, int frameSize,
                                                   int hopSize);
    // The tempo and confidence of an onset envelope with `framesPerSecond` values a second;
    // none when the lag range is empty or no lag scores above 0 (silence has no tempo).
    static std::optional<BeatDetectionResult> estimateTempo(const std::vector<float>& onsets,
                                                            double framesPerSecond);
};
