#pragma once

#include "ui/DraggableBand.h"

// The divider between the timeline and the preview column: the left-right resize cursor while
// the pointer is over it beside an open column, and a drag anywhere on it that reports how far
// the pointer has moved sideways since the press (once it has moved at least a point).
class PreviewDivider : public DraggableBand {
    Q_OBJECT

public:
    explicit PreviewDivider(QWidget* parent = nullptr);

    // Beside an open column the divider is wider and shows the resize cursor.
    void setColumnOpen(bool isOpen);

Q_SIGNALS:
    void dragged(double translation);
    void dragFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QPointF windowPosition);
    void finish();

    double pressX_ = 0;
    bool isDragging_ = false;
};
