/*
 * Builds the shared parts of a progress card and keeps it at the bottom of its parent. A subclass
 * makes the parts, hands them to layOut() once, and calls scheduleRefresh() when its data changes;
 * refresh() then follows from the event loop. An event filter on the parent moves the card
 * whenever the parent is resized.
 */
#include "ui/BottomProgressCard.h"

#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

BottomProgressCard::BottomProgressCard(QWidget* parent) : QWidget(parent) {
    // A child gets no event when its parent is resized, so the card watches the parent's own
    // events.
    if (parent)
        parent->installEventFilter(this);
}

QLabel* BottomProgressCard::makeTitle() {
    QFont font = StageStyle::captionFont();
    font.setWeight(QFont::Medium);
    return StageStyle::label({}, font, StageStyle::primaryText, this);
}

QLabel* BottomProgressCard::makePercentage() {
    QLabel* percentage =
        StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::secondaryText, this);
    // Fixed, so the rest of the row does not shift as the number gains digits.
    percentage->setFixedWidth(36);
    percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return percentage;
}

QToolButton* BottomProgressCard::makeCancelButton(const QString& help) {
    auto* cancel = new QToolButton(this);
    SymbolIcon::apply(*cancel, QStringLiteral("xmark.circle.fill"));
    cancel->setAutoRaise(true);
    cancel->setToolTip(help);
    return cancel;
}

QProgressBar* BottomProgressCard::makeBar() {
    auto* bar = new QProgressBar(this);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

void BottomProgressCard::layOut(QHBoxLayout* row, const QList<QWidget*>& below) {
    row->setSpacing(8);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(row);
    for (QWidget* line : below)
        column->addWidget(line);
}

void BottomProgressCard::scheduleRefresh() {
    if (isRefreshPending_)
        return;
    isRefreshPending_ = true;
    // With the card as context, the call is dropped if the card is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before refresh(), so a change made during it can ask for another turn.
        isRefreshPending_ = false;
        refresh();
    });
}

// The height is taken from the size hint at the moment of the call, so a card whose content grows
// or shrinks must be placed again.
void BottomProgressCard::placeAtBottom() {
    if (!parentWidget())
        return;
    const QRect area = parentWidget()->rect();
    const int height = sizeHint().height();
    // In a parent of 800 by 600, a card with a hint 60 high lands at x 16, y 532 and is 768 wide.
    setGeometry(area.left() + 16, area.top() + area.height() - 8 - height, area.width() - 32,
                height);
}

bool BottomProgressCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeAtBottom();
    // The event is only observed: the base class lets it through, and the parent still handles its
    // resize.
    return QWidget::eventFilter(watched, event);
}

void BottomProgressCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    StageStyle::paintSurface(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 12);
}
