#include "ui/BottomProgressCard.h"

#include "ui/StageStyle.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

BottomProgressCard::BottomProgressCard(QWidget* parent) : QWidget(parent) {
    if (parent)
        parent->installEventFilter(this);
}

void BottomProgressCard::scheduleRefresh() {
    if (isRefreshPending_)
        return;
    isRefreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        isRefreshPending_ = false;
        refresh();
    });
}

void BottomProgressCard::placeAtBottom() {
    if (!parentWidget())
        return;
    const QRect area = parentWidget()->rect();
    const int height = sizeHint().height();
    setGeometry(area.left() + 16, area.top() + area.height() - 8 - height, area.width() - 32,
                height);
}

bool BottomProgressCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeAtBottom();
    return QWidget::eventFilter(watched, event);
}

void BottomProgressCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    StageStyle::paintSurface(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 12);
}
