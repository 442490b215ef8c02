/*
 * Ties the monitor's sampling to the view being shown or hidden, then checks the resting figures
 * of the tiles for a view whose root is an empty folder.
 */
#include "panels/SystemMonitorView.h"
#include "panels/MonitorTile.h"
#include "ui/StageStyle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SystemMonitorViewTest, SamplesOnlyWhileShownAndShowsTheFigures) {
    QTemporaryDir emptyRoot;
    SystemMonitorView view(emptyRoot.path());
    EXPECT_FALSE(view.monitor().isMonitoring());
    view.show();
    EXPECT_TRUE(view.monitor().isMonitoring());
    view.hide();
    EXPECT_FALSE(view.monitor().isMonitoring());

    // Tiles are reached by position, so this order also gives the indexes below their meaning: 3
    // is DROPS, 5 is TEMP.
    const char* captions[] = {"FPS", "CPU", "GPU", "DROPS", "RAM", "TEMP"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view.tile(i)->caption(), captions[i]);
    EXPECT_EQ(view.tile(0)->valueText(), "0");
    // Zero frames a second is bad and red, while zero drops is good and green.
    EXPECT_EQ(view.tile(0)->color(), StageStyle::red);
    EXPECT_EQ(view.tile(1)->valueText(), "0%");
    EXPECT_EQ(view.tile(3)->color(), StageStyle::green);
    EXPECT_EQ(view.tile(4)->valueText(), "0.0G");
    EXPECT_EQ(view.tile(5)->valueText(), "OK");
    EXPECT_EQ(view.tile(5)->symbolName(), "thermometer.low");
}
