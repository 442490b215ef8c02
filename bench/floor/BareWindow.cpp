// The floor of the start-up benchmark: a bare Qt window with the program's process-wide GL
// set-up, the program's window size, and the same first-paint rule (the window's first exposure,
// then a queued call). It prints "First paint" on its standard error when that call runs.
#include "app/MainWindow.h"
#include "platform/ApplicationSetup.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, [] { std::fputs("First paint\n", stderr); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    prepareApplication();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(MainWindow::defaultSize);
    FirstPaintWatch watch;
    window.winId();
    window.windowHandle()->installEventFilter(&watch);
    window.show();
    return app.exec();
}
