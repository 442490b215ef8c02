// The performer's own shaders at 1920 by 1080. An ISF frame (one pass, and two passes with a
// persistent target) is timed from the render call until the GPU has finished it, beside the
// passthrough effect pass over a still 1080p picture in the same run, taking turns with it, so
// that the machine's load weighs on both alike. Compiling is timed per shader, ISF (read, header,
// translation, compile, link and trial frame) and custom kernel (read, compile, trial frame);
// each compile gets a text of its own so that no shader cache answers it.
// Run under an X server for OpenGL, e.g. with --benchmark_repetitions=5 for medians.
#include "platform/ShaderProgram.h"
#include "sources/CustomKernelCompiler.h"
#include "sources/ISFDocument.h"
#include "sources/ISFProgramCache.h"
#include "sources/ISFScene.h"
#include "sources/ISFShaderCode.h"
#include "sources/ISFShaderCompiler.h"
#include "sources/ISFTextureSource.h"
#include "support/BenchGpu.h"
#include "support/PassthroughPass.h"
#include "support/StillTextureSource.h"

#include <QFile>
#include <QOpenGLFunctions_4_3_Core>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const QSize fullHd = PassthroughPass::size;

const QByteArray onePassShader = R"(/*{"INPUTS": [{"NAME": "speed", "TYPE": "float",
    "DEFAULT": 1.0}]}*/
void main() {
    vec2 p = isf_FragNormCoord * 2.0 - 1.0;
    float v = sin(10.0 * length(p) - TIME * speed) + sin(p.x * 8.0 + TIME);
    gl_FragColor = vec4(0.5 + 0.5 * cos(v + vec3(0.0, 2.0, 4.0)), 1.0);
})";

const QByteArray twoPassShader = R"(/*{"PASSES": [{"TARGET": "trail", "PERSISTENT": true}, {}]}*/
void main() {
    if (PASSINDEX == 0) {
        vec2 p = isf_FragNormCoord * 2.0 - 1.0;
        float ring = smoothstep(0.02, 0.0, abs(length(p) - fract(TIME)));
        gl_FragColor = max(IMG_THIS_PIXEL(trail) * 0.95, vec4(ring));
    } else {
        gl_FragColor = IMG_THIS_NORM_PIXEL(trail);
    }
})";

const QByteArray customKernel = R"(void generator_bench(uvec2 gid) {
    if (gid.x >= uint(gen.resolutionX) || gid.y >= uint(gen.resolutionY)) return;
    vec2 uv = vec2(gid) / vec2(gen.resolutionX, gen.resolutionY);
    float n = snoise(vec3(uv * 4.0, gen.time));
    imageStore(outputTexture, ivec2(gid), vec4(hsv2rgb(vec3(n, 0.8, 1.0)), 1.0));
}
)";

std::shared_ptr<ISFScene> compiledScene(const QByteArray& text) {
    QString error;
    auto document = ISFDocument::parse(text, "bench", &error);
    std::shared_ptr<const ShaderProgram> program =
        ShaderProgram::build({{"bench.vert", ISFShaderCode::vertexShader(*document)},
                              {"bench.frag", ISFShaderCode::fragmentShader(*document)}},
                             &error);
    return program ? std::make_shared<ISFScene>(*document, program) : nullptr;
}

void BM_ISFFrame(benchmark::State& state) {
    auto* gl = gpu().gl;
    const auto scene =
        gl ? compiledScene(state.range(0) == 1 ? onePassShader : twoPassShader) : nullptr;
    if (!scene) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server) or no program");
        return;
    }
    ISFTextureSource source("bench", scene);
    source.setup(gl);
    PassthroughPass passthrough;
    source.frame(0, fullHd);
    passthrough.draw();
    gl->glFinish();

    double isfTotal = 0, passthroughTotal = 0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        benchmark::DoNotOptimize(source.frame(0, fullHd)); // waits for the GPU itself
        isfTotal += millisecondsSince(start);

        start = BenchClock::now();
        passthrough.draw();
        gl->glFinish();
        passthroughTotal += millisecondsSince(start);
    }
    const double frames = double(state.iterations());
    state.counters["isfMs"] = isfTotal / frames;
    state.counters["passthroughMs"] = passthroughTotal / frames;
    state.counters["ratio"] = isfTotal / passthroughTotal;
    state.SetLabel(state.range(0) == 1 ? "one pass" : "two passes, persistent");
}
BENCHMARK(BM_ISFFrame)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: an ISF shader changed before each run (compiled, and its binary kept); 1: a custom kernel;
// 2: the same ISF shader each run (its program comes from the cache).
void BM_ShaderCompile(benchmark::State& state) {
    auto* gl = gpu().gl;
    if (!gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    const bool isISF = state.range(0) != 1;
    const bool changesEachRun = state.range(0) != 2;
    QTemporaryDir folder;
    const ISFProgramCache cache(folder.filePath("cache"));
    const QString path = folder.filePath(isISF ? "bench.fs" : "bench.comp");
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write((isISF ? onePassShader : customKernel) + "\n// " +
                   QByteArray::number(changesEachRun ? ++run : 0));
        file.close();
        state.ResumeTiming();
        if (isISF)
            benchmark::DoNotOptimize(ISFShaderCompiler::compile(
                gl, path, "bench.fs", cache, ISFShaderCompiler::Purpose::playing));
        else
            benchmark::DoNotOptimize(CustomKernelCompiler::compile(
                gl, {"bench", path, CustomGeneratorMetadata::fromJson({}, "bench")}));
    }
    state.SetLabel(isISF ? (changesEachRun ? "ISF shader" : "ISF shader from the cache")
                         : "custom kernel");
}
BENCHMARK(BM_ShaderCompile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
