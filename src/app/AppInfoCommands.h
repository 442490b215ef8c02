#pragma once

#include <QObject>

class QAction;

// The application's own commands: "About Corvanel" (the name, version and icon in a small
// panel) and "Settings…" (Ctrl+,), which the application answers by opening its settings window.
class AppInfoCommands : public QObject {
    Q_OBJECT

public:
    explicit AppInfoCommands(QObject* parent = nullptr);

    QAction* about() const { return about_; }
    QAction* settings() const { return settings_; }

    // Shows the About panel over the active window (without blocking the show).
    static void showAboutPanel();

private:
    QAction* about_;
    QAction* settings_;
};
