#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>

// A forward discrete Fourier transform of complex floats, of a size fixed when it is made and
// unscaled. Made once, it runs without allocating. The transform's vector code wants its
// buffers aligned to 64 bytes. One thread at a time.
class FourierTransform {
public:
    // None when the transform cannot be set up for `size` points.
    static std::unique_ptr<FourierTransform> make(int size);
    ~FourierTransform();
    FourierTransform(const FourierTransform&) = delete;
    FourierTransform& operator=(const FourierTransform&) = delete;

    // Transforms `size` points of `input` into `output`; both hold at least `size` points.
    void run(std::span<std::complex<float>> input, std::span<std::complex<float>> output);

private:
    struct Context;
    explicit FourierTransform(std::unique_ptr<Context> context);

    std::unique_ptr<Context> context_;
};
