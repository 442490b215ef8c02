/*
 * Builds a converter from the first block's layout, format and rate and keeps it for the blocks
 * after it, until a reset or a failed setup frees it.
 */
#include "platform/media/AudioResampler.h"

#include "platform/media/AudioBuffer.h"
#include "platform/media/FrameChannelLayout.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

AudioResampler::~AudioResampler() {
    swr_free(&context_);
}

void AudioResampler::reset() {
    // Freeing also nulls the pointer, which makes the next convert() build a new converter.
    swr_free(&context_);
}

int AudioResampler::convert(const AVFrame* frame, const float** samples) {
    if (!context_) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        AVChannelLayout input = frameChannelLayout(frame);
        const int result = swr_alloc_set_opts2(
            &context_, &stereo, AV_SAMPLE_FMT_FLT, AudioBuffer::sampleRate, &input,
            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        // Mono plays at full level on both sides (not lowered by 3 dB as a centre channel).
        const double monoToStereo[2] = {1.0, 1.0};
        // The matrix must be set between allocation and swr_init(), which fixes the mixing.
        if (result >= 0 && input.nb_channels == 1)
            swr_set_matrix(context_, monoToStereo, 1);
        av_channel_layout_uninit(&input);
        if (result < 0 || swr_init(context_) < 0) {
            // The null pointer lets the next block try the setup again.
            swr_free(&context_);
            return 0;
        }
    }
    // An upper bound that includes samples held back from earlier blocks, so the output may be
    // shorter.
    const int capacity = swr_get_out_samples(context_, frame->nb_samples);
    if (capacity <= 0)
        return 0;
    output_.resize(size_t(capacity) * AudioBuffer::channels);
    auto* out = reinterpret_cast<uint8_t*>(output_.data());
    const int frames =
        swr_convert(context_, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    *samples = output_.data();
    return frames > 0 ? frames : 0;
}
