#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class CorvanelApp;
class MainWindow;
class UserDefaults;

// The program's start: the main window comes first, with its boot splash alone; once it has
// painted, the application object is made over the settings store, takes that window over and
// puts its menus and content into it. The application lives as long as this object.
class StartUp : public QObject {
    Q_OBJECT

public:
    explicit StartUp(UserDefaults& store, QObject* parent = nullptr);
    ~StartUp() override;

    // The application once the first window has painted, else null.
    CorvanelApp* app() const { return app_.get(); }

Q_SIGNALS:
    // The application object exists and its main window holds the content.
    void appStarted(CorvanelApp& app);

private:
    void startApp();

    UserDefaults& store_;
    QPointer<MainWindow> window_;
    std::unique_ptr<CorvanelApp> app_;
};
