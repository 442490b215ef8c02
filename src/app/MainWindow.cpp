#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/MenuCommands.h"
#include "app/StartingView.h"
#include "platform/AppIdentity.h"
#include "platform/Log.h"
#include "toolbar-ui/MainToolbar.h"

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
    watchWindowPaints();
    // The GPU check takes a moment: it waits until the content is on screen.
    connect(this, &MainWindow::contentShown, content, &ContentView::checkGpu,
            Qt::SingleShotConnection);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    watchWindowPaints();
}

void MainWindow::watchWindowPaints() {
    if (windowHandle() && (!hasPainted_ || (content_ && !hasShownContent_)))
        windowHandle()->installEventFilter(this);
}

// The window paints and flushes while it handles an exposure or an update request; the queued
// call runs once that is done. The first paint is the boot splash's (or the content's, in a
// window made with it); the content's comes with the first paint after it was put in place.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool isPaint = (event->type() == QEvent::Expose && windowHandle()->isExposed()) ||
                         event->type() == QEvent::UpdateRequest;
    if (watched == windowHandle() && isPaint) {
        if (!hasPainted_) {
            hasPainted_ = true;
            afterPaint(&MainWindow::didPaintFirst);
        }
        if (content_ && !hasShownContent_) {
            hasShownContent_ = true;
            afterPaint(&MainWindow::didShowContent);
        }
        if (hasPainted_ && hasShownContent_)
            watched->removeEventFilter(this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::afterPaint(void (MainWindow::*done)()) {
    QTimer::singleShot(0, this, done);
}

void MainWindow::didPaintFirst() {
    qCDebug(Log::general) << "[MainWindow] First paint";
    Q_EMIT firstPainted();
}

void MainWindow::didShowContent() {
    qCDebug(Log::general) << "[MainWindow] Content shown";
    Q_EMIT contentShown();
}
