#include "app/CorvanelApp.h"
#include "app/MenuCommands.h"
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "platform/UserDefaults.h"
#include "settings-ui/SettingsWindow.h"
#include "support/PipeWireDaemon.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every text a person can read in the widget and all its children: labels, buttons, titles,
// placeholders, choices, help texts and the actions of their menus.
QStringList readableTexts(const QWidget& root) {
    QStringList texts;
    const auto addAction = [&](const QAction* action) {
        texts << action->text() << action->toolTip();
        if (action->menu())
            for (const QAction* item : action->menu()->actions())
                texts << item->text() << item->toolTip();
    };
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<const QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip() << widget->statusTip();
        for (const QAction* action : widget->actions())
            addAction(action);
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            texts << box->title();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts << field->text() << field->placeholderText();
        if (const auto* picker = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < picker->count(); ++i)
                texts << picker->itemText(i);
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    texts.removeAll(QString());
    return texts;
}

QStringList foreignWords(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts)
        if (text.contains(QLatin1String("Syphon"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("Finder"), Qt::CaseInsensitive))
            found << text;
    return found;
}

} // namespace

// A settings file written before the words on screen changed: sharing on, under a name of the
// performer's. The program starts with sharing on, goes live to the share alone, and no window
// of it names another platform's sharing or file browser.
TEST(ScreenWordsTest, NoWindowNamesAnotherPlatformAndEarlierSettingsKeepSharingOn) {
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("defaults.json"));
    TestFiles::write(file, R"({"syphonEnabled": true, "syphonServerName": "Stage Left"})");
    UserDefaults store(file);
    CorvanelApp app(store);
    EXPECT_TRUE(app.syphonManager().isEnabled());
    EXPECT_EQ(app.syphonManager().serverName(), QStringLiteral("Stage Left"));

    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));
    if (QGuiApplication::screens().size() < 2) {
        app.commands().playback().toggleOutput()->trigger();
        EXPECT_TRUE(app.windowManager().isSyphonOnly());
    }
    app.showSettingsWindow();
    ASSERT_TRUE(app.settingsWindow());

    QStringList texts = readableTexts(*app.mainWindow()) + readableTexts(*app.settingsWindow());
    for (const QWidget* window : QApplication::topLevelWidgets())
        texts += readableTexts(*window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Share Output via PipeWire")));
    if (app.windowManager().isSyphonOnly()) {
        EXPECT_TRUE(texts.contains(QStringLiteral("SHARED")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Stop Sharing")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Shared Only • 1920×1080")));
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Show in Folder")));
    const QStringList foreign = foreignWords(texts);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QStringLiteral(" | ")).toStdString();

    // Stored under the keys they were read from.
    app.syphonManager().setIsEnabled(false);
    EXPECT_EQ(store.boolValue(QStringLiteral("syphonEnabled")), false);
}
