#pragma once

#include "settings-ui/GeneralSettingsTab.h"

#include <QWidget>

#include <memory>

class CustomShaderManager;
class FileDialogs;
class ISFShaderManager;
class QTabWidget;
class StageAppearanceTab;
class UserDefaults;

// The settings window: a fixed 600 × 700 window on the stage backdrop whose tabs show and change
// the settings of the long-lived managers. It owns no setting: every control writes its manager's
// property at once, and the managers store them. The tab bar remembers the current tab itself.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{600, 700};

    struct Managers {
        GeneralSettingsTab::Managers general;
        CustomShaderManager& customShaders;
        ISFShaderManager& isfShaders;
        UserDefaults& defaults;
        std::unique_ptr<FileDialogs> dialogs;
    };

    explicit SettingsWindow(Managers managers, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window, or brings it forward when it is open.
    void present();

    QTabWidget* tabs() const { return tabs_; }

private:
    void addTab(QWidget* tab, const QString& title, const QString& symbol);

    std::unique_ptr<FileDialogs> dialogs_;
    QTabWidget* tabs_;
    GeneralSettingsTab* general_;
    StageAppearanceTab* stage_;
};
