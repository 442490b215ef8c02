/*
 * Checks the small rules behind the effect rack without building any of its widgets: the texts and
 * colours of the badges, the count of active effects, the look of a row, and the throttle between
 * a slider and its parameter. Most are tables of inputs and expected results. The throttle tests
 * use a ManualClock, so time passes only when a test sets it, and they compare the value written
 * to the effect with the one shown to the user, which may differ during a drag.
 */
#include "effects-ui/EffectRowTexts.h"
#include "effects-ui/EffectSectionCount.h"
#include "effects-ui/ParameterWriteThrottle.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "support/ManualClock.h"
#include "support/TemporaryDefaults.h"
#include "ui/CardLook.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

#include <limits>

// The fraction is cut off, not rounded: 0.9999 is 99.99 percent and shows "99%", so "100%" appears
// only at full value. Numbers outside 0 to 1 are clamped, infinities included. NaN needs care, as
// it compares false with both bounds and has no defined conversion to an integer; it must show
// "0%".
TEST(EffectRackRulesTest, PercentagesAreTruncatedAndClamped) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "100%"},
        {0.5f, "50%"},
        {0.99f, "99%"},
        {0.9999f, "99%"},
        {0.0099f, "0%"},
        {0.0f, "0%"},
        {1.7f, "100%"},
        {-0.3f, "0%"},
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
        {std::numeric_limits<float>::infinity(), "100%"},
        {-std::numeric_limits<float>::infinity(), "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectRowTexts::percentText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(EffectRackRulesTest, MidiWinsOverAutoInTheBadge) {
    const struct {
        bool isMidiActive, isAutomated;
        const char* text;
    } cases[] = {
        {true, true, "MIDI"}, {true, false, "MIDI"}, {false, true, "AUTO"}, {false, false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(EffectRowTexts::badgeText(c.isMidiActive, c.isAutomated),
                  QString::fromLatin1(c.text));
    // The colour depends on the MIDI flag alone, so the accent colour is also the answer when
    // there is no badge text to draw.
    EXPECT_EQ(EffectRowTexts::badgeColor(true), StageStyle::softRed);
    EXPECT_EQ(EffectRowTexts::badgeColor(false), StageStyle::accent);
}

TEST(EffectRackRulesTest, TheCountBadgeShowsOnlyWhileCollapsedWithEffectsOn) {
    const struct {
        bool isExpanded;
        int activeCount;
        const char* text;
    } cases[] = {{true, 2, ""}, {false, 2, "2"}, {false, 0, ""}, {true, 0, ""}, {false, 11, "11"}};
    for (const auto& c : cases)
        EXPECT_EQ(EffectSectionCount::badgeText(c.isExpanded, c.activeCount),
                  QString::fromLatin1(c.text));
}

TEST(EffectRackRulesTest, OnlyAnEffectsOwnSwitchCounts) {
    TemporaryDefaults defaults;
    const auto manager = makeMainThreadShared<EffectManager>(defaults.store);
    manager->effect<InvertEffect>().setIsOn(true);
    manager->effect<ColorWashEffect>().setIsOn(true);
    manager->effect<StrobeEffect>().setIsOn(true);
    // This effect is active through MIDI only and its switch is off, so it adds to none of the
    // counts: color stays at 2 from invert and color wash, and temporal at 1 from strobe.
    manager->setMidiActiveEffectIDs({QStringLiteral("hueShift")});
    EXPECT_EQ(EffectSectionCount::activeCount(*manager, EffectCategory::color), 2);
    EXPECT_EQ(EffectSectionCount::activeCount(*manager, EffectCategory::temporal), 1);
    EXPECT_EQ(EffectSectionCount::activeCount(*manager, EffectCategory::impact), 0);
}

// Each step: the clock's time, then a drag start, a slider value or a release; the parameter's
// value after the step.
TEST(EffectRackRulesTest, DraggingWritesAtMostOncePerTwentiethOfASecond) {
    TemporaryDefaults defaults;
    const auto manager = makeMainThreadShared<EffectManager>(defaults.store);
    auto& effect = manager->effect<InvertEffect>();
    // Set before the throttle is created, so that the first step expects 0.2 both in the effect
    // and on the slider.
    effect.setParameterValue(0, 0.2f);
    ManualClock clock(8.0);
    ParameterWriteThrottle throttle(effect.parameters().at(0).value, clock);
    enum Action { begin, move, end };
    const struct {
        double time;
        Action action;
        float value;
        float written;
        float shown;
    } steps[] = {
        // Times in binary fractions of a second, so that the differences are exact.
        {8.0, begin, 0, 0.2f, 0.2f},         // the grab writes nothing
        {8.0078125, move, 0.3f, 0.2f, 0.3f}, // within 0.05 s of the grab: shown, not written
        {8.046875, move, 0.4f, 0.2f, 0.4f},  //
        {8.0625, move, 0.5f, 0.5f, 0.5f},    // 0.0625 s after the grab: written
        {8.09375, move, 0.6f, 0.5f, 0.6f},   // 0.03125 s after the last write
        {8.125, move, 0.7f, 0.7f, 0.7f},     //
        {8.1328125, end, 0, 0.7f, 0.7f},     // the release writes the latest value
        {8.140625, move, 0.9f, 0.9f, 0.9f},  // outside a drag: written at once
        {8.1484375, move, 0.1f, 0.1f, 0.1f}, //
    };
    for (const auto& step : steps) {
        // The time is set before the action, because the throttle reads the clock while it handles
        // the call.
        clock.time = step.time;
        switch (step.action) {
        case begin:
            throttle.beginDrag();
            break;
        case move:
            throttle.write(step.value);
            break;
        case end:
            throttle.endDrag();
            break;
        }
        EXPECT_FLOAT_EQ(effect.parameterValue(0), step.written) << step.time;
        EXPECT_FLOAT_EQ(throttle.shownValue(), step.shown) << step.time;
    }
}

TEST(EffectRackRulesTest, TheReleaseReplacesAValueWrittenElsewhereDuringTheDrag) {
    TemporaryDefaults defaults;
    const auto manager = makeMainThreadShared<EffectManager>(defaults.store);
    auto& effect = manager->effect<InvertEffect>();
    ManualClock clock;
    ParameterWriteThrottle throttle(effect.parameters().at(0).value, clock);
    throttle.beginDrag();
    // The clock stands still, so no time has passed since the grab and 0.4 is held back, shown but
    // not written.
    throttle.write(0.4f);
    effect.setParameterValue(0, 0.9f); // another writer, e.g. an audio mapping
    EXPECT_FLOAT_EQ(throttle.shownValue(), 0.4f);
    int writes = 0;
    // Connected only now, so the write of 0.9 above is not counted and the release alone has to
    // account for the one change.
    QObject::connect(&effect, &VideoEffect::parameterValueChanged, [&writes] { ++writes; });
    // The release writes the held 0.4 over the 0.9: the value the user last saw wins.
    throttle.endDrag();
    EXPECT_EQ(writes, 1);
    EXPECT_FLOAT_EQ(effect.parameterValue(0), 0.4f);
}

TEST(EffectRackRulesTest, AnEffectRowIsTintedWhileOnAndBrightensUnderThePointerWhileOff) {
    // Both start as copies of the accent colour and differ from it only in alpha, 0.1 for the fill
    // and 0.3 for the stroke.
    QColor accent10 = StageStyle::accent, accent30 = StageStyle::accent;
    accent10.setAlphaF(0.1f);
    accent30.setAlphaF(0.3f);
    const struct {
        bool isOn, isHovered;
        QColor fill, stroke, title;
    } cases[] = {
        {true, false, accent10, accent30, Qt::white},
        {true, true, accent10, accent30, Qt::white},
        {false, true, StageStyle::white07, StageStyle::white08, StageStyle::secondaryText},
        {false, false, Qt::transparent, StageStyle::white08, StageStyle::secondaryText},
    };
    // Hovering changes nothing while the effect is on; while it is off, it changes the fill only.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.isOn << ", hovered " << c.isHovered);
        const CardLook look = CardLook::effectRow(c.isOn, c.isHovered);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.stroke, c.stroke);
        EXPECT_EQ(look.title, c.title);
    }
    const CardLook halfway =
        CardLook::blend(CardLook::effectRow(false, false), CardLook::effectRow(true, false), 0.5);
    // The title goes from the secondary text colour, with an alpha of 0.55, to opaque white, so
    // halfway its alpha is 0.775. The tolerance allows for the limited precision in which a QColor
    // stores it.
    EXPECT_NEAR(halfway.title.alphaF(), (0.55 + 1.0) / 2, 1e-3);
}
