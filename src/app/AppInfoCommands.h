#pragma once

#include "ui/DialogHost.h"

#include <QObject>

class QAction;

// The application's own commands: "About Corvanel" (the name, version and icon in a small
// panel) and "Settings…" (Ctrl+,), which the application answers by opening its settings window.
class AppInfoCommands : public QObject {
    Q_OBJECT

public:
    explicit AppInfoCommands(DialogHost host, QObject* parent = nullptr);

    QAction* about() const { return about_; }
    QAction* settings() const { return settings_; }

    // Shows the About panel over the host's window (without blocking the show).
    void showAboutPanel();

private:
    DialogHost host_;
    QAction* about_;
    QAction* settings_;
};
