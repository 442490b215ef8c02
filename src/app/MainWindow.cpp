#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/MenuCommands.h"
#include "app/StartingView.h"
#include "panels/MainToolbar.h"
#include "platform/AppIdentity.h"
#include "platform/Log.h"

#include <QMenuBar>
#include <QTimer>
#include <QWindow>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(appDisplayName());
    setCentralWidget(new StartingView);
    resize(defaultSize);
}

void MainWindow::setContent(MenuCommands& commands, ContentView* content) {
    content_ = content;
    commands.populate(menuBar());
    setCentralWidget(content);
    addToolBar(content->toolbar());
    // In a window on screen the content appears now, not at the next turn of the event loop.
    if (isVisible())
        content->show();
    // The GPU check takes a moment: it waits until the window is on screen.
    if (hasPainted_)
        QTimer::singleShot(0, content, &ContentView::checkGpu);
    else
        connect(this, &MainWindow::firstPainted, content, &ContentView::checkGpu);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!hasPainted_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

// The window paints and flushes while it handles its first exposure; the queued call runs once
// that is done.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && !hasPainted_ && windowHandle()->isExposed()) {
        hasPainted_ = true;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            qCDebug(Log::general) << "[MainWindow] First paint";
            Q_EMIT firstPainted();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}
