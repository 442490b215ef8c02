// Effect programs specialised on what a frame needs, and the cache that builds them off the
// render thread (Mesa under Xvfb).
#include "render/EffectProgramCache.h"
#include "render/EffectProgramKey.h"
#include "render/EffectUniforms.h"
#include "render/SharedRenderObjects.h"
#include "support/EffectFields.h"
#include "support/OffscreenGl.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The key of a frame with the given effects switched on (one flag per entry).
EffectProgramKey keyWith(std::initializer_list<size_t> onFlags, bool hasChroma = true,
                         bool hasOverlay = false) {
    // Starts with all flags off, so the key depends on nothing but the flags listed and the two
    // arguments.
    EffectUniforms block;
    for (size_t flag : onFlags)
        block[flag] = 1;
    return EffectProgramKey::of(block, hasChroma, hasOverlay);
}

// The cache of the process, made here on the main thread with a context current, as the first
// renderer makes it.
struct ProgramCacheBench {
    EffectProgramCache& cache() { return programs; }

    // Members are initialised in the order they are declared. The context has to come first,
    // because the line below may create the cache and needs a current context for that.
    OffscreenGl context;
    // A reference to an object of the process: the cache and the variants it has built outlive
    // this bench. The tests count on starting without variants, so they need a process of their
    // own.
    EffectProgramCache& programs = *SharedRenderObjects::instance().effectPrograms();
};

} // namespace

TEST(EffectProgramKeyTest, DefinesTheCodeOfWhatTheFrameNeedsOnly) {
    EffectUniforms block;
    block[field("invertIsOn")] = 1;
    block[field("smearIsOn")] = 0.7f;
    // Of the three flags set here, 1 and 0.7 lie above one half and put a define into the text,
    // while 0.4 leaves the strobe code out.
    block[field("strobeIsOn")] = 0.4f; // the shader reads a flag as on above one half
    const QByteArray text =
        EffectProgramKey::of(block, true, true).specialise("#version 430 core\nvoid main() {}\n");
    // GLSL wants the version directive first, so the defines go in after it. The line directive
    // then gives the source's second line the number 2 again, and compile errors point at the line
    // in the shader file however many defines were inserted.
    EXPECT_EQ(text, "#version 430 core\n"
                    "#define WITH_INVERT\n#define WITH_SMEAR\n"
                    "#define WITH_YCBCR_FRAME\n#define WITH_OVERLAY\n"
                    "#line 2\nvoid main() {}\n");

    // Without chroma the frame is RGBA. A key made for a frame names one of the two formats, so
    // the shader does not have to choose while it runs.
    const QByteArray rgba =
        EffectProgramKey::of(EffectUniforms{}, false, false).specialise("#version 430 core\n");
    EXPECT_EQ(rgba, "#version 430 core\n#define WITH_RGBA_FRAME\n#line 2\n");
    const QByteArray general = EffectProgramKey::general().specialise("#version 430 core\n");
    // One define for each of the 24 effects the shader draws, two for the frame formats and one
    // for the overlay make 27. The general program can therefore draw any frame, at the cost of
    // carrying all the code.
    EXPECT_EQ(general.count("#define WITH_"), 27);
}

TEST(EffectProgramCacheTest, AnswersTheGeneralProgramUntilTheVariantIsBuilt) {
    ProgramCacheBench bench;
    ASSERT_TRUE(bench.context.isValid());
    const EffectProgramKey key = keyWith({field("mirrorIsOn")});
    // The first request starts the build and returns at once with the general program, so a render
    // thread does not wait for the compiler.
    const auto first = bench.cache().programFor(key);
    EXPECT_EQ(first, bench.cache().general());
    ASSERT_TRUE(waitUntil([&] { return bench.cache().hasVariant(key); }));
    const auto variant = bench.cache().programFor(key);
    EXPECT_NE(variant, bench.cache().general());
    EXPECT_EQ(variant->key(), key);
    EXPECT_NE(variant->id(), bench.cache().general()->id());
}

TEST(EffectProgramCacheTest, BuildsABoundedNumberOfVariantsThenDrawsOtherKeysWithTheGeneralOne) {
    ProgramCacheBench bench;
    ASSERT_TRUE(bench.context.isValid());
    // One key per effect, format and overlay: more than the cache builds.
    std::vector<EffectProgramKey> keys;
    // Two formats, two overlay states and nine effects make 36 keys. The capacity has to stay
    // below that, or no key would be left to turn away.
    for (bool hasChroma : {false, true})
        for (bool hasOverlay : {false, true})
            for (size_t flag : {field("invertIsOn"), field("strobeIsOn"), field("zoomIsOn"),
                                field("mirrorIsOn"), field("pixelateIsOn"), field("glitchIsOn"),
                                field("grainIsOn"), field("vignetteIsOn"), field("smearIsOn")})
                keys.push_back(keyWith({flag}, hasChroma, hasOverlay));
    ASSERT_GT(keys.size(), EffectProgramCache::capacity);

    // The requests are made in list order, so the first keys up to the capacity take the places
    // and the later ones are refused.
    for (const EffectProgramKey& key : keys)
        bench.cache().programFor(key);
    // Only the last accepted key is waited for, while the loop below expects the earlier ones to
    // be there as well. This relies on variants being finished in the order they were asked for.
    const EffectProgramKey lastBuilt = keys[EffectProgramCache::capacity - 1];
    ASSERT_TRUE(waitUntil([&] { return bench.cache().hasVariant(lastBuilt); }));
    for (size_t index = 0; index < keys.size(); ++index) {
        const bool isBuilt = index < EffectProgramCache::capacity;
        EXPECT_EQ(bench.cache().hasVariant(keys[index]), isBuilt) << "key " << index;
        const auto program = bench.cache().programFor(keys[index]);
        // A refused key keeps getting the general program when asked for again; no variant is
        // thrown out to make room for it.
        EXPECT_EQ(program->key(), isBuilt ? keys[index] : EffectProgramKey::general())
            << "key " << index;
    }
}

TEST(EffectProgramCacheThreadSafety, RenderThreadsAskForProgramsWhileTheyAreBuilt) {
    ProgramCacheBench bench;
    ASSERT_TRUE(bench.context.isValid());
    const std::vector<EffectProgramKey> keys = {
        keyWith({field("invertIsOn")}), keyWith({field("zoomIsOn")}),
        keyWith({field("invertIsOn"), field("zoomIsOn")}), keyWith({field("vignetteIsOn")}, false)};
    std::atomic<int> wrongAnswers = 0;
    std::vector<std::thread> renderThreads;
    for (int thread = 0; thread < 4; ++thread)
        renderThreads.emplace_back([&, thread] {
            for (int frame = 0; frame < 400; ++frame) {
                // At frame 0 the four threads ask for keys 0, 1, 2 and 3, and each moves on by one
                // every frame. Different keys are thus requested side by side, and each key by all
                // threads in turn.
                const EffectProgramKey key = keys[size_t(thread + frame) % keys.size()];
                // These threads make no context current, so answering a request must not involve
                // any GL call.
                const auto program = bench.cache().programFor(key);
                // Which of the two answers comes depends on how far the build is, and both are
                // right. Only the variant of some other key is an error.
                if (program->key() != key && program != bench.cache().general())
                    ++wrongAnswers;
                // 400 pauses of 200 microseconds stretch the requests over at least 80
                // milliseconds, so that they overlap the building instead of ending before it.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    for (std::thread& thread : renderThreads)
        thread.join();
    EXPECT_EQ(wrongAnswers.load(), 0);
    for (const EffectProgramKey& key : keys)
        ASSERT_TRUE(waitUntil([&] { return bench.cache().hasVariant(key); }));
}
