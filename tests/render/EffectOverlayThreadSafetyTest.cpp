#include "platform/UserDefaults.h"
#include "render/EffectManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <thread>
#include <vector>

namespace {

using OverlayFields = std::array<float, MidiEffectOverlay::fieldCount>;

// An overlay whose 57 fields all hold the same number, so that a read mixing two overlays shows.
MidiEffectOverlay uniformOverlay(float value) {
    OverlayFields fields;
    fields.fill(value);
    return std::bit_cast<MidiEffectOverlay>(fields);
}

bool isWhole(const MidiEffectOverlay& overlay) {
    const auto fields = std::bit_cast<OverlayFields>(overlay);
    for (float field : fields)
        if (field != fields.front())
            return false;
    return true;
}

} // namespace

// The main thread replaces both overlays over and over, as the two engines do, while two render
// threads read them as the uniform builder does every frame: no read may combine two overlays.
TEST(EffectOverlayThreadSafety, ReadersNeverSeePartsOfTwoOverlays) {
    QTemporaryDir dir;
    UserDefaults store(dir.filePath("defaults.json"));
    EffectManager manager(store);
    std::atomic<bool> isWriting = true;
    std::atomic<int> tornReads = 0;
    std::atomic<int> reads = 0;

    std::vector<std::thread> readers;
    for (int reader = 0; reader < 2; ++reader)
        readers.emplace_back([&] {
            while (isWriting.load()) {
                if (!isWhole(manager.midiOverlay()) || !isWhole(manager.choreographyOverlay()))
                    tornReads.fetch_add(1);
                reads.fetch_add(1);
            }
        });
    // Wait until both readers run, so that the writes overlap their reads.
    while (reads.load() < 2)
        std::this_thread::yield();
    for (int round = 1; round <= 20000; ++round) {
        manager.setMidiOverlay(uniformOverlay(static_cast<float>(round)));
        manager.setChoreographyOverlay(uniformOverlay(static_cast<float>(-round)));
    }
    isWriting = false;
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(tornReads.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(manager.midiOverlay(), uniformOverlay(20000));
    EXPECT_EQ(manager.choreographyOverlay(), uniformOverlay(-20000));
}
