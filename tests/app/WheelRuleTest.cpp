#include "app/CorvanelApp.h"
#include "settings-ui/GeneralSettingsTab.h"
#include "settings-ui/SettingsWindow.h"
#include "support/TemporaryDefaults.h"
#include "support/WheelNotch.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The wheel rule as the program has it: over a picker of the settings that has no focus, the
// wheel scrolls the tab and the choice stays.
TEST(WheelRuleTest, InTheProgramTheWheelScrollsTheSettingsPastAnUnfocusedPicker) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showSettingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.settingsWindow()));
    auto* tab = app.settingsWindow()->findChild<GeneralSettingsTab*>();
    ASSERT_NE(tab, nullptr);
    auto* picker = tab->findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->hasFocus());
    const int choice = picker->currentIndex();
    wheelNotchOver(*picker);
    EXPECT_EQ(picker->currentIndex(), choice);
    EXPECT_GT(tab->verticalScrollBar()->value(), 0);
}
