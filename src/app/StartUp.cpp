#include "app/StartUp.h"

#include "app/CorvanelApp.h"
#include "app/MainWindow.h"
#include "ui/StageStyle.h"

#include <QApplication>

StartUp::StartUp(UserDefaults& store, QObject* parent) : QObject(parent), store_(store) {
    StageStyle::applyTo(*qApp);
    window_ = new MainWindow;
    connect(window_, &MainWindow::firstPainted, this, &StartUp::startApp);
    window_->show();
}

// The application deletes the main window it took over; a window that never painted is ours.
StartUp::~StartUp() {
    if (!app_)
        delete window_;
}

void StartUp::startApp() {
    app_ = std::make_unique<CorvanelApp>(store_);
    app_->adoptStartingWindow(window_);
    app_->showMainWindow();
    Q_EMIT appStarted(*app_);
}
