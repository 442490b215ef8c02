#pragma once

#include <vector>

struct AVFrame;
struct SwrContext;

// Turns decoded sound of any layout, format and rate into the interleaved float stereo at
// 48 kHz that the sound output plays.
class AudioResampler {
public:
    AudioResampler() = default;
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Converts one decoded block; the result stays valid until the next call. Returns the
    // number of frames (0 on failure).
    int convert(const AVFrame* frame, const float** samples);
    // Forgets samples held back for the next block (after a seek).
    void reset();

private:
    SwrContext* context_ = nullptr;
    std::vector<float> output_;
};
