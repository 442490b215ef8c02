/*
 * Pins the monitor tiles' colours, texts and thermal looks at the values where they change. The
 * rules are called as plain functions, so no view or running monitor is needed, and table rows
 * carry the input next to the expected look.
 */
#include "monitor-ui/MonitorTileRules.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

// The rows sit on both sides of each limit. For FPS the limit belongs to the better colour: 20 is
// already orange and 28 already green. For the loads it belongs to the calmer colour: CPU 0.8 is
// still orange and 0.81 is red.
TEST(MonitorTileRulesTest, ColoursFollowTheThresholds) {
    struct Case {
        const char* name;
        QColor actual, expected;
    };
    // dropsColor takes the recent drops first and the total second: (0, 3) is orange because
    // earlier drops still count, while (0, 0) is green.
    const Case cases[] = {
        {"fps 19", MonitorTileRules::fpsColor(19), StageStyle::red},
        {"fps 20", MonitorTileRules::fpsColor(20), StageStyle::orange},
        {"fps 27", MonitorTileRules::fpsColor(27), StageStyle::orange},
        {"fps 28", MonitorTileRules::fpsColor(28), StageStyle::green},
        {"cpu 0.5", MonitorTileRules::cpuColor(0.5), StageStyle::accent},
        {"cpu 0.51", MonitorTileRules::cpuColor(0.51), StageStyle::orange},
        {"cpu 0.8", MonitorTileRules::cpuColor(0.8), StageStyle::orange},
        {"cpu 0.81", MonitorTileRules::cpuColor(0.81), StageStyle::red},
        {"gpu 0.6", MonitorTileRules::gpuColor(0.6), StageStyle::accent},
        {"gpu 0.85", MonitorTileRules::gpuColor(0.85), StageStyle::orange},
        {"gpu 0.86", MonitorTileRules::gpuColor(0.86), StageStyle::red},
        {"no drop ever", MonitorTileRules::dropsColor(0, 0), StageStyle::green},
        {"earlier drops", MonitorTileRules::dropsColor(0, 3), StageStyle::orange},
        {"five drops", MonitorTileRules::dropsColor(5, 9), StageStyle::orange},
        {"six drops", MonitorTileRules::dropsColor(6, 6), StageStyle::red},
        {"ram 0.6", MonitorTileRules::ramColor(0.6), StageStyle::green},
        {"ram 0.85", MonitorTileRules::ramColor(0.85), StageStyle::orange},
        {"ram 0.86", MonitorTileRules::ramColor(0.86), StageStyle::red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(MonitorTileRulesTest, TextsAndThermalLooks) {
    // The share is not capped at 100, so 1.2 reads "120%".
    EXPECT_EQ(MonitorTileRules::percentText(1.2), "120%");
    EXPECT_EQ(MonitorTileRules::percentText(0.0), "0%");
    EXPECT_EQ(MonitorTileRules::ramText(12.34), "12.3G");

    struct Case {
        ThermalState state;
        const char *symbol, *word;
        QColor color;
    };
    // Serious and critical are both red, so only the symbol and the word tell them apart.
    const Case cases[] = {
        {ThermalState::nominal, "thermometer.low", "OK", StageStyle::green},
        {ThermalState::fair, "thermometer.medium", "Fair", StageStyle::orange},
        {ThermalState::serious, "thermometer.high", "High", StageStyle::red},
        {ThermalState::critical, "flame.fill", "CRIT", StageStyle::red},
    };
    for (const Case& c : cases) {
        const auto look = MonitorTileRules::thermalLook(c.state);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.word, c.word);
        EXPECT_EQ(look.color, c.color);
    }
    // Without a temperature the state's word is the value and "TEMP" the caption. With one, the
    // rounded degrees take the value's place, 47.6 as "48°", and the word moves down to the
    // caption.
    EXPECT_EQ(MonitorTileRules::thermalValueText(ThermalState::nominal, std::nullopt), "OK");
    EXPECT_EQ(MonitorTileRules::thermalCaption(ThermalState::nominal, std::nullopt), "TEMP");
    EXPECT_EQ(MonitorTileRules::thermalValueText(ThermalState::nominal, 47.6), "48°");
    EXPECT_EQ(MonitorTileRules::thermalCaption(ThermalState::nominal, 47.6), "OK");
}
