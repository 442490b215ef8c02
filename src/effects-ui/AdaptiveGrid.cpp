/*
 * Keeps the widgets as children in a grid layout and derives the column count from the current
 * width. New items always lead to a fresh layout, a resize only when the column count changes.
 */
#include "effects-ui/AdaptiveGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

AdaptiveGrid::AdaptiveGrid(int minimumColumnWidth, QWidget* parent)
    : QWidget(parent), minimumColumnWidth_(minimumColumnWidth), layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void AdaptiveGrid::setItems(const QList<QWidget*>& items) {
    // A widget found in both lists survives, so callers can pass kept widgets again in a new
    // order.
    for (QWidget* old : std::as_const(items_))
        if (!items.contains(old))
            delete old;
    items_ = items;
    relayout();
}

int AdaptiveGrid::columnsFor(int width, int minimumColumnWidth) {
    // The last column needs no gap after it, hence the spacing added to the width: with a minimum
    // of 100, a width of 316 gives 324 / 108 = 3 columns, 315 gives 2. The lower bound of 1 also
    // keeps relayout from dividing by zero.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (columnsFor(event->size().width(), minimumColumnWidth_) != columns_)
        relayout();
}

void AdaptiveGrid::relayout() {
    // takeAt hands over the layout item only; deleting it leaves the widget alive.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    // The grid remembers columns it no longer uses, and a leftover stretch would still claim width
    // for them.
    for (int column = 0; column < layout_->columnCount(); ++column)
        layout_->setColumnStretch(column, 0);
    columns_ = columnsFor(width(), minimumColumnWidth_);
    for (int index = 0; index < items_.size(); ++index) {
        items_.at(index)->setParent(this);
        layout_->addWidget(items_.at(index), index / columns_, index % columns_);
        items_.at(index)->show();
    }
    for (int column = 0; column < columns_; ++column)
        layout_->setColumnStretch(column, 1);
}
