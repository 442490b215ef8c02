/*
 * Feeds fixed band levels through the mapping pass and reads the result from the effect parameters
 * themselves. For each mapping the level of its band times its sensitivity gives a target, limited
 * to 0 to 1, and smoothing decides how much of the previous value remains. The pass remembers a
 * smoothed value per parameter between calls, so the order of passes and mappings affects the
 * outcome.
 */
#include "audio/AudioMappingPass.h"
#include "render/EffectManager.h"
#include "support/TemporaryDefaults.h"

#include <gtest/gtest.h>

namespace {

// With the defaults the target is the plain band level and is reached in one pass, so a test
// states only the factor it is about.
AudioMapping mappingOf(const char* parameterID, AudioBand band, float sensitivity = 1,
                       float smoothing = 0) {
    AudioMapping mapping;
    mapping.parameterID = QString::fromLatin1(parameterID);
    mapping.band = band;
    mapping.sensitivity = sensitivity;
    mapping.smoothing = smoothing;
    return mapping;
}

} // namespace

struct AudioMappingPassTest : testing::Test {
    const ParameterBinding& binding(const char* id) const {
        // The iterator is dereferenced without a check, so the ID must be one the effects really
        // offer.
        return *effects.parameterCache().constFind(QString::fromLatin1(id));
    }

    TemporaryDefaults defaults;
    EffectManager effects{defaults.store};
    AudioMappingPass pass;
};

TEST_F(AudioMappingPassTest, SmoothsTowardTheTargetPassByPass) {
    const QList<AudioMapping> mappings{mappingOf("zoom.amount", AudioBand::bass, 1, 0.2f)};
    const AudioBandLevels loud{1, 0, 0, 0};
    // Each pass keeps 0.2 of the old value and takes 0.8 of the target 1: 0 gives 0.8, then 0.16 +
    // 0.8 = 0.96, then 0.192 + 0.8 = 0.992.
    for (const float expected : {0.8f, 0.96f, 0.992f}) {
        pass.apply(loud, mappings, effects);
        EXPECT_FLOAT_EQ(binding("zoom.amount").get(), expected);
    }
    // A batch left open by the pass would show here.
    EXPECT_FALSE(effects.isBatchUpdating());
}

TEST_F(AudioMappingPassTest, TargetsAreTheBandTimesSensitivityWithinZeroToOne) {
    struct Case {
        const char* name;
        AudioBand band;
        float sensitivity;
        float expected;
    };
    // The order is bass, mid, high, loudness. High gives 0.1 * 2.5 = 0.25, while bass gives 0.4 *
    // 3 = 1.2, limited to 1, or with -1 a target of -0.4, raised to 0.
    const AudioBandLevels levels{0.4f, 0.2f, 0.1f, 0.5f};
    for (const Case& c : std::initializer_list<Case>{
             {"each band reads its own level", AudioBand::mid, 1, 0.2f},
             {"the sensitivity multiplies", AudioBand::high, 2.5f, 0.25f},
             {"the loudness band", AudioBand::rms, 1, 0.5f},
             {"a target above 1 is limited", AudioBand::bass, 3, 1},
             {"a negative target is 0", AudioBand::bass, -1, 0},
         }) {
        SCOPED_TRACE(c.name);
        // A new pass has no memory of the previous case. The parameter then starts at 0.7, which
        // no case expects, so a pass that wrote nothing would fail.
        AudioMappingPass fresh;
        binding("zoom.amount").set(0.7f);
        fresh.apply(levels, {mappingOf("zoom.amount", c.band, c.sensitivity)}, effects);
        EXPECT_FLOAT_EQ(binding("zoom.amount").get(), c.expected);
    }
}

TEST_F(AudioMappingPassTest, WritesOnlyChangesAboveTheThreshold) {
    const QList<AudioMapping> mappings{mappingOf("zoom.amount", AudioBand::rms)};
    // This value is 0.0005 away from the target 0.5 and is left alone. The later 0.502 is 0.002
    // away and is written, so the threshold lies between the two.
    binding("zoom.amount").set(0.5005f);
    pass.apply({0, 0, 0, 0.5f}, mappings, effects);
    EXPECT_FLOAT_EQ(binding("zoom.amount").get(), 0.5005f);
    binding("zoom.amount").set(0.502f);
    pass.apply({0, 0, 0, 0.5f}, mappings, effects);
    EXPECT_FLOAT_EQ(binding("zoom.amount").get(), 0.5f);
}

TEST_F(AudioMappingPassTest, MappingsOfOneParameterShareTheirMemoryAndTheLaterWins) {
    pass.apply({1, 0, 0, 0},
               {mappingOf("zoom.amount", AudioBand::bass, 1, 0.5f),
                mappingOf("zoom.amount", AudioBand::mid, 1, 0.5f),
                mappingOf("no.such", AudioBand::bass)},
               effects);
    // 0 → 0.5 toward the bass level, then halfway from 0.5 toward the silent mid band.
    EXPECT_FLOAT_EQ(binding("zoom.amount").get(), 0.25f);
    EXPECT_FLOAT_EQ(pass.smoothedValue("zoom.amount"), 0.25f);
    // The pass keeps a memory even for an ID without a parameter: the bass level 1 with no
    // smoothing gives 1.
    EXPECT_FLOAT_EQ(pass.smoothedValue("no.such"), 1.0f);
    pass.forget("zoom.amount");
    // A forgotten parameter reads as 0, the value from which smoothing also starts for a new one.
    EXPECT_FLOAT_EQ(pass.smoothedValue("zoom.amount"), 0.0f);
}
