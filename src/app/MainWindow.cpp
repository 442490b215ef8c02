#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/MenuCommands.h"
#include "panels/MainToolbar.h"
#include "platform/AppIdentity.h"
#include "platform/Log.h"

#include <QMenuBar>
#include <QTimer>
#include <QWindow>

MainWindow::MainWindow(MenuCommands& commands, ContentView* content, QWidget* parent)
    : QMainWindow(parent), content_(content) {
    setObjectName(QStringLiteral("main"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(appDisplayName());
    commands.populate(menuBar());
    setCentralWidget(content);
    addToolBar(content->toolbar());
    resize(defaultSize);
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
