#pragma once

#include <QToolBar>

class AudioReactiveEngine;
class EffectManager;
class HealthServer;
class OutputWindowManager;
class PanelLayout;
class QAction;
class QMenu;
class QToolButton;
class WidgetOpacity;

// The main window's toolbar: the View menu (the sidebar, the event log and the system monitor
// shown or hidden, the layout reset), the Setlist menu (load and save, the same commands as the
// File menu's), and the output controls: Go Live / Stop, the test pattern, projection mapping and
// blackout, the last three only while live. Its looks follow the output's state (ToolbarState);
// every action changes a manager or the panel layout. Main thread.
// Beside the View menu, a button asks the owner to open the settings window.
class MainToolbar : public QToolBar {
    Q_OBJECT

public:
    // The application's commands the toolbar shares with the menus.
    struct Commands {
        QAction& toggleOutput;
        QAction& loadProject;
        QAction& saveProject;
    };

    MainToolbar(OutputWindowManager& windowManager, PanelLayout& layout, HealthServer& healthServer,
                Commands commands, QWidget* parent = nullptr);

    QAction* sidebarAction() const { return sidebar_; }
    QAction* eventLogAction() const { return eventLog_; }
    QAction* systemMonitorAction() const { return systemMonitor_; }
    QAction* resetLayoutAction() const { return resetLayout_; }
    QToolButton* settingsButton() const { return settingsButton_; }
    QMenu* setlistMenu() const { return setlistMenu_; }
    QToolButton* dashboardButton() const { return dashboardButton_; }
    QToolButton* outputButton() const { return outputButton_; }
    QToolButton* testPatternButton() const { return testPatternButton_; }
    QAction* projectionMappingAction() const { return projectionMapping_; }
    QToolButton* blackoutButton() const { return blackoutButton_; }
    // The opacity of the test-pattern and blackout buttons (dimmed while not live), as drawn.
    double outputControlOpacity() const;

    // Adds the audio-reactive button: its symbol shows whether the live audio is captured, and
    // it opens the audio-reactive panel.
    void addAudioReactiveButton(AudioReactiveEngine& engine, EffectManager& effects);

Q_SIGNALS:
    // Blackout was pressed: the owner asks first or stops at once, as the performer chose.
    void blackoutRequested();
    // The settings button was pressed: the owner opens the settings window.
    void settingsRequested();

private:
    void buildViewMenu();
    void buildSetlistMenu(const Commands& commands);
    void buildDashboardButton();
    void buildOutputControls(QAction& toggleOutput);
    void showSidebarState();
    void showDashboardState();
    void showOutputState();

    OutputWindowManager& windowManager_;
    PanelLayout& layout_;
    HealthServer& healthServer_;
    QMenu* viewMenu_ = nullptr;
    QAction* sidebar_ = nullptr;
    QAction* eventLog_ = nullptr;
    QAction* systemMonitor_ = nullptr;
    QAction* resetLayout_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    QMenu* setlistMenu_ = nullptr;
    QToolButton* dashboardButton_ = nullptr;
    QToolButton* outputButton_ = nullptr;
    QToolButton* testPatternButton_ = nullptr;
    QAction* projectionMapping_ = nullptr;
    QToolButton* blackoutButton_ = nullptr;
    WidgetOpacity* testPatternOpacity_ = nullptr;
    WidgetOpacity* blackoutOpacity_ = nullptr;
    QToolButton* audioReactiveButton_ = nullptr;
};
