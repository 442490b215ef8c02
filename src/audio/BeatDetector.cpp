/*
 * Finds a tempo by looking for the delay at which the rises in a signal's energy best match
 * themselves. The samples become an onset envelope, the envelope is scored at each lag in the
 * tempo range, and the best lag is turned into beats per minute, possibly doubled or halved. The
 * asynchronous entry only wraps this chain, which can also be called directly and keeps no state
 * between calls.
 */
#include "audio/BeatDetector.h"

#include "platform/BackgroundWork.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double fastestTempo = 200;
constexpr double slowestTempo = 60;
constexpr double slowOctaveBound = 85;
constexpr double fastOctaveBound = 175;
constexpr float octaveFactor = 0.75f;

// The autocorrelation scores of the onsets, one per lag from `first` to `last`.
std::vector<float> lagScores(const std::vector<float>& onsets, int first, int last) {
    const auto count = int(onsets.size());
    std::vector<float> scores;
    scores.reserve(size_t(last - first + 1));
    for (int lag = first; lag <= last; ++lag) {
        // Pairs each onset with the one `lag` frames later. The caller keeps lags to half the
        // envelope or less, so the shortened range stays valid.
        const float sum =
            std::inner_product(onsets.begin(), onsets.end() - lag, onsets.begin() + lag, 0.0f);
        // Longer lags leave fewer pairs, so the sum is divided by their number to keep the scores
        // comparable.
        scores.push_back(sum / float(count - lag));
    }
    return scores;
}

} // namespace

void BeatDetector::detectBPM(std::shared_ptr<const std::vector<float>> samples,
                             std::function<void(std::optional<BeatDetectionResult>)> done) {
    if (!samples || samples->size() < minimumSampleCount) {
        runOnMainThread([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    // The work holds its own share of the samples, so the caller may let go of them while the
    // analysis runs.
    runInBackground<std::optional<BeatDetectionResult>>(
        [samples = std::move(samples)](const std::atomic<bool>&) { return analyse(*samples); },
        [done = std::move(done)](std::optional<BeatDetectionResult> result, bool) {
            done(result);
        });
}

std::optional<BeatDetectionResult> BeatDetector::analyse(const std::vector<float>& samples) {
    if (samples.size() < minimumSampleCount)
        return std::nullopt;
    const std::vector<float> onsets = computeOnsetEnvelope(samples, frameSize, hopSize);
    if (onsets.size() < minimumEnvelopeLength)
        return std::nullopt;
    return estimateTempo(onsets, envelopeRate);
}

std::vector<float> BeatDetector::computeOnsetEnvelope(const std::vector<float>& samples,
                                                      int frameSize, int hopSize) {
    if (frameSize < 1 || hopSize < 1 || samples.size() < size_t(frameSize))
        return {};
    // Counts the whole frames that fit: 2,048 samples in frames of 1,024 every 512 give 1024 / 512
    // + 1 = 3. The size check above keeps the unsigned subtraction from wrapping.
    const size_t frames = (samples.size() - size_t(frameSize)) / size_t(hopSize) + 1;
    if (frames < 2)
        return {};
    std::vector<float> onsets(frames, 0.0f);
    float previousEnergy = 0;
    for (size_t frame = 0; frame < frames; ++frame) {
        const auto begin = samples.begin() + ptrdiff_t(frame * size_t(hopSize));
        const float squares = std::inner_product(begin, begin + frameSize, begin, 0.0f);
        const float energy = std::sqrt(squares / float(frameSize));
        // The first frame has nothing before it and stays 0, so a signal that starts loud does not
        // count as an onset. Falling energy is cut to 0.
        if (frame > 0)
            onsets[frame] = std::max(energy - previousEnergy, 0.0f);
        previousEnergy = energy;
    }
    const float largest = *std::max_element(onsets.begin(), onsets.end());
    // Silence or a steady level has no rise at all; its zeros are returned as they are instead of
    // being divided by 0.
    if (largest > 0)
        for (float& onset : onsets)
            onset *= 1.0f / largest;
    return onsets;
}

std::optional<BeatDetectionResult> BeatDetector::estimateTempo(const std::vector<float>& onsets,
                                                               double framesPerSecond) {
    const double perMinute = 60.0 * framesPerSecond;
    // A lag is a beat's length in frames, so the fastest tempo gives the shortest. With the
    // default rate of about 86.13 frames a second, perMinute is about 5,168 and the lags run from
    // 25 to 86. The lower limit of 1 keeps the later division by the lag defined.
    const int minLag = std::max(1, int(perMinute / fastestTempo));
    const int maxLag = std::min(int(onsets.size() / 2), int(perMinute / slowestTempo));
    if (maxLag <= minLag)
        return std::nullopt;
    const std::vector<float> scores = lagScores(onsets, minLag, maxLag);
    // Of equal scores the first is taken, which is the shorter lag and thus the faster tempo.
    const auto peakAt = std::max_element(scores.begin(), scores.end());
    const float peak = *peakAt;
    if (!(peak > 0))
        return std::nullopt;
    const int bestLag = minLag + int(peakAt - scores.begin());
    double tempo = perMinute / bestLag;

    // Octave correction: a slow tempo whose double is nearly as strong is taken doubled, a fast
    // one whose half is nearly as strong halved. The reference is the best lag's own score.
    auto scoreAt = [&](int lag) { return scores[size_t(lag - minLag)]; };
    std::optional<double> candidate;
    if (tempo < slowOctaveBound)
        candidate = tempo * 2;
    else if (tempo > fastOctaveBound)
        candidate = tempo / 2;
    if (candidate) {
        // At about 5,168 frames a minute, a best lag of 75 means 68.9 beats, below 85, so 137.8 is
        // tried. Its lag of 37.5 is cut to 37, and if that scores above three quarters of the peak
        // the result is 138. The range check comes first because scoreAt indexes the scores
        // unchecked.
        const int lag = int(perMinute / *candidate);
        if (lag >= minLag && lag <= maxLag && scoreAt(lag) > octaveFactor * peak)
            tempo = *candidate;
    }

    const float mean = std::accumulate(scores.begin(), scores.end(), 0.0f) / float(scores.size());
    double confidence = 0;
    // A peak of 0.3 over a mean of 0.2 gives about 0.5; from twice the mean upwards the confidence
    // is 1.
    if (mean > 0)
        confidence = std::min(1.0, double((peak - mean) / mean));
    if (!(confidence > 0))
        confidence = 0;
    return BeatDetectionResult{std::round(tempo), confidence};
}
