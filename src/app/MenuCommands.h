#pragma once

#include "app/AppInfoCommands.h"
#include "app/EditMenuCommands.h"
#include "app/PlaybackCommands.h"
#include "app/SetlistCommands.h"
#include "app/ToolsCommands.h"
#include "app/WindowCommands.h"
#include "app/WorkConfirmation.h"
#include "bundle-ui/BundleCommands.h"
#include "ui/DialogHost.h"

#include <QList>
#include <QObject>

#include <functional>

class OutputWindowManager;
class ProjectBundleManager;
class QAction;
class QMenuBar;
class QWidget;
class VideoPlayerModel;

// The menu commands of the application, made once for the whole process and shown in the menu
// bar of every main window made (Ctrl and Alt stand for the other platform's Command and
// Option keys). Each command group adds its menu and its items in populate(). A window other
// than the main window (the output window) calls addShortcutsTo() so that the same shortcuts
// work while it has the focus; what they ask or show still opens over the host's window (the
// main window). Quit and the commands that replace the setlist ask first when work would be lost.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    MenuCommands(std::function<void()> openMainWindow, DialogHost host,
                 VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                 ProjectBundleManager& bundleManager, QObject* parent = nullptr);

    // Fills a new main window's menu bar: File, Edit, Playback, Tools, Window, Help.
    void populate(QMenuBar* menuBar);
    // Every command with a shortcut.
    QList<QAction*> actions() const;
    void addShortcutsTo(QWidget* window) const;

    AppInfoCommands& appInfo() { return appInfo_; }
    EditMenuCommands& edit() { return edit_; }
    SetlistCommands& setlist() { return setlist_; }
    BundleCommands& bundle() { return bundle_; }
    PlaybackCommands& playback() { return playback_; }
    ToolsCommands& tools() { return tools_; }
    WindowCommands& window() { return window_; }
    QAction* quit() const { return quit_; }

private:
    AppInfoCommands appInfo_;
    EditMenuCommands edit_;
    SetlistCommands setlist_;
    BundleCommands bundle_;
    PlaybackCommands playback_;
    ToolsCommands tools_;
    WindowCommands window_;
    WorkConfirmation confirmation_;
    QAction* quit_;
};
