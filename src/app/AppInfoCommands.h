#pragma once

#include <QObject>

class QAction;

// "About Corvanel": the application's name, version and icon in a small panel.
class AppInfoCommands : public QObject {
    Q_OBJECT

public:
    explicit AppInfoCommands(QObject* parent = nullptr);

    QAction* about() const { return about_; }

    // Shows the About panel over the active window (without blocking the show).
    static void showAboutPanel();

private:
    QAction* about_;
};
