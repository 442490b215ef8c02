#include "ui/ResizableSplitView.h"

#include "ui/ResizableDivider.h"

#include <QTimer>

#include <cmath>

ResizableSplitView::ResizableSplitView(double ratio, double minRatio, double maxRatio,
                                       bool isVertical, QWidget* first, QWidget* second,
                                       QWidget* parent)
    : QWidget(parent), ratio_(ratio), minRatio_(minRatio), maxRatio_(maxRatio),
      isVertical_(isVertical), first_(first), second_(second),
      divider_(new ResizableDivider(isVertical, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    first->setParent(this);
    second->setParent(this);
    connect(divider_, &ResizableDivider::pressed, this, [this](QPointF position) {
        ratioAtPress_ = ratio_;
        pressPosition_ = position;
        dragTo(position);
    });
    connect(divider_, &ResizableDivider::moved, this, &ResizableSplitView::dragTo);
    connect(divider_, &ResizableDivider::released, this,
            [this] { QTimer::singleShot(dragEndDelayMs, this, [this] { setDragging(false); }); });
    layOut();
}

void ResizableSplitView::setRatio(double ratio) {
    ratio_ = ratio;
    layOut();
}

int ResizableSplitView::extent() const {
    return isVertical_ ? height() : width();
}

double ResizableSplitView::along(QPointF point) const {
    return isVertical_ ? point.y() : point.x();
}

// The divider follows the pointer: the ratio at the press plus the pointer's travel since the
// press, as a share of the extent. So a divider pinned at a limit moves again only once the
// pointer is back where the divider stopped.
void ResizableSplitView::dragTo(QPointF windowPosition) {
    setDragging(true);
    const int length = extent();
    if (length <= 0)
        return; // nothing to share: keep the last ratio
    const double travel = along(windowPosition) - along(pressPosition_);
    double candidate = ratioAtPress_ + travel / length;
    candidate = std::max(candidate, minRatio_);
    candidate = std::min(candidate, maxRatio_);
    ratio_ = candidate;
    layOut();
    Q_EMIT ratioChanged(ratio_);
}

void ResizableSplitView::setDragging(bool isDragging) {
    divider_->setHighlighted(isDragging);
    if (isDragging == isDragging_)
        return;
    isDragging_ = isDragging;
    Q_EMIT isDraggingChanged(isDragging_);
}

void ResizableSplitView::resizeEvent(QResizeEvent*) {
    layOut();
}

void ResizableSplitView::layOut() {
    const int length = extent();
    const int firstLength = std::max(0, int(std::lround(length * ratio_)));
    // A second pane that does not fit collapses to nothing.
    const int secondLength = std::max(0, length - firstLength - dividerThickness);
    if (isVertical_) {
        const int w = width();
        if (first_)
            first_->setGeometry(0, 0, w, firstLength);
        divider_->setGeometry(0, firstLength, w, dividerThickness);
        if (second_)
            second_->setGeometry(0, firstLength + dividerThickness, w, secondLength);
    } else {
        const int h = height();
        if (first_)
            first_->setGeometry(0, 0, firstLength, h);
        divider_->setGeometry(firstLength, 0, dividerThickness, h);
        if (second_)
            second_->setGeometry(firstLength + dividerThickness, 0, secondLength, h);
    }
}
