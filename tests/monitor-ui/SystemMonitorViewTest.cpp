/*
 * Checks that the monitor view samples exactly while it is shown, and that its six tiles have the
 * right captions, figures and icons. An empty folder stands in for the system's root, so the
 * figures do not depend on the machine running the test.
 */
#include "monitor-ui/SystemMonitorView.h"
#include "monitor-ui/MonitorTile.h"
#include "monitor-ui/MonitorTileRules.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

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

    const char* captions[] = {"FPS", "CPU", "GPU", "DROPS", "RAM", "TEMP"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view.tile(i)->caption(), captions[i]);
    // No frame has been counted, and 0 FPS lies below the limit of 20, hence red. Zero drops in
    // total give green.
    EXPECT_EQ(view.tile(0)->valueText(), "0");
    EXPECT_EQ(view.tile(0)->color(), StageStyle::red);
    EXPECT_EQ(view.tile(1)->valueText(), "0%");
    EXPECT_EQ(view.tile(3)->color(), StageStyle::green);
    EXPECT_EQ(view.tile(4)->valueText(), "0.0G");
    // The empty root has no sensor, so the tile falls back to the word of the nominal state.
    EXPECT_EQ(view.tile(5)->valueText(), "OK");
    EXPECT_EQ(view.tile(5)->symbolName(), "thermometer.low");
}

TEST(SystemMonitorViewTest, EveryTileShowsTheIconOfItsSymbolInEveryThermalState) {
    // The icons are looked up in the installed theme, so it is chosen before the view is built.
    SymbolIcon::useInstalledTheme();
    QTemporaryDir emptyRoot;
    SystemMonitorView view(emptyRoot.path());
    QStringList symbols;
    for (int i = 0; i < 6; ++i) {
        symbols << view.tile(i)->symbolName();
        EXPECT_FALSE(view.tile(i)->findChild<SymbolView*>()->pixmap().isNull()) << i;
    }
    // The view here shows the nominal state alone; the symbols of the other states are taken
    // straight from the rules.
    for (ThermalState state :
         {ThermalState::nominal, ThermalState::fair, ThermalState::serious, ThermalState::critical})
        symbols << MonitorTileRules::thermalLook(state).symbol;
    for (const QString& symbol : symbols)
        EXPECT_FALSE(SymbolIcon::icon(symbol).isNull()) << symbol.toStdString();
}
