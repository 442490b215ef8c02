// Stage output: what one output frame and one corner drag step cost on the CPU.
#include "output-ui/OutputWindowManager.h"
#include "output/CornerPinModifier.h"
#include "platform/FrameShare.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

// Packing one 1080p BGRx frame read back from GL (bottom row first) into a share buffer: the copy
// that publishing adds to every output frame.
static void BM_FrameSharePack1080p(benchmark::State& state) {
    const int width = 1920, height = 1080;
    const qsizetype stride = qsizetype(width) * 4;
    std::vector<uchar> source(size_t(stride * height), 0x40), target(size_t(stride * height));
    for (auto _ : state) {
        FrameShare::packRows(target.data(), stride, source.data(), stride, stride, height, true);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * stride * height);
}
BENCHMARK(BM_FrameSharePack1080p)->Unit(benchmark::kMillisecond);

// Solving the corner pin, done for every change of the corners (each drag step and each frame of
// a corner animation).
static void BM_CornerPinSolve(benchmark::State& state) {
    const QuadCorners corners{{0.02, 0.05}, {0.97, 0.01}, {0.04, 0.93}, {0.99, 0.98}};
    double t = 0;
    for (auto _ : state) {
        QuadCorners moving = corners;
        moving.br.rx() += (t += 1e-9);
        benchmark::DoNotOptimize(CornerPinModifier(moving).effectValue(QSizeF(1920, 1080)));
    }
}
BENCHMARK(BM_CornerPinSolve);

// One drag step of a geometry editor: the corners are assigned and stored at once.
static void BM_CornerDragStep(benchmark::State& state) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    VideoPlayerModel model(defaults);
    OutputWindowManager manager(defaults, model);
    QuadCorners corners;
    for (auto _ : state) {
        corners.tl.rx() += 1e-6;
        manager.setCorners(corners);
    }
}
BENCHMARK(BM_CornerDragStep)->Unit(benchmark::kMicrosecond);
