#pragma once

// FFmpeg's types, named here without its headers: the callers include them.
struct AVChannelLayout;
struct AVFrame;

// The channel layout of a decoded sound block, for a resampler's input: the block's own, or the
// usual layout for its channel count when it names none. The caller uninitialises it.
AVChannelLayout frameChannelLayout(const AVFrame* frame);
