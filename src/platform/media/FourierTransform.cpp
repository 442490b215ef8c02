/*
 * Wraps a libavutil transform: make() prepares the context and its function pointer together, and
 * run() calls that pointer on the caller's buffers.
 */
#include "platform/media/FourierTransform.h"

extern "C" {
#include <libavutil/tx.h>
}

struct FourierTransform::Context {
    // Also runs when make() fails with the pointer still null, which av_tx_uninit accepts.
    ~Context() { av_tx_uninit(&transform); }

    AVTXContext* transform = nullptr;
    av_tx_fn run = nullptr;
};

std::unique_ptr<FourierTransform> FourierTransform::make(int size) {
    auto context = std::make_unique<Context>();
    const float unscaled = 1.0f;
    if (av_tx_init(&context->transform, &context->run, AV_TX_FLOAT_FFT, 0, size, &unscaled, 0) < 0)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<FourierTransform>(new FourierTransform(std::move(context)));
}

FourierTransform::FourierTransform(std::unique_ptr<Context> context)
    : context_(std::move(context)) {}

// Defined here because destroying context_ needs the complete Context.
FourierTransform::~FourierTransform() = default;

void FourierTransform::run(std::span<std::complex<float>> input,
                           std::span<std::complex<float>> output) {
    // std::complex<float> has the layout of FFmpeg's complex float: real, then imaginary part.
    context_->run(context_->transform, output.data(), input.data(), sizeof(std::complex<float>));
}
