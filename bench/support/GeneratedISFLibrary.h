// A library of generated ISF shaders for the benchmarks, in the folder the ISF library reads,
// with its own program cache; and a driver shader cache private to the process, so that a "cold"
// run meets caches that have never seen its shaders.
#pragma once

#include <QTemporaryDir>

class GeneratedISFLibrary {
public:
    // CORVANEL_BENCH_ISF_COUNT shaders (200 unless it says otherwise) of five kinds: generators,
    // generators with a float feedback pass, filters, transitions and passes at half size, named
    // "Generated <index>.fs". Each run gives them texts of their own.
    explicit GeneratedISFLibrary(int run);

    // Writes the shaders of run `run` into the ISF library's folder as the environment names it
    // now (a library the program already reads).
    static void write(int run);
    // One shader of the library, of the kind `index` gives, at `path`.
    static void writeShader(const QString& path, int index, int run);

    static int shaderCount();
    // False when the driver's shader cache could not be made private.
    static bool hasPrivateDriverCache();

private:
    QTemporaryDir home_;
};
