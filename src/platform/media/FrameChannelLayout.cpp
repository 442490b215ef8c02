/*
 * Gives a block's channel layout, falling back to the default for its channel count when copying
 * fails or the order is unspecified.
 */
#include "platform/media/FrameChannelLayout.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

AVChannelLayout frameChannelLayout(const AVFrame* frame) {
    AVChannelLayout layout{};
    if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0 ||
        layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    return layout;
}
