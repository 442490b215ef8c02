#pragma once

#include "ui/DraggableBand.h"

#include <QVariantAnimation>

// The 8-pixel band between the two panes of a split view: a faint band with three grip marks,
// brighter while dragged, showing the resize cursor of its axis. It reports presses, moves and
// releases anywhere in the band to its split view.
class ResizableDivider : public DraggableBand {
    Q_OBJECT

public:
    ResizableDivider(bool isVertical, QWidget* parent = nullptr);

    bool isVertical() const { return isVertical_; }
    // Shows or clears the dragging highlight (animated).
    void setHighlighted(bool isHighlighted);
    // 0 at rest, 1 while dragging; in between while the highlight animates.
    qreal highlight() const { return highlight_; }

    // Tints of the band and of the grip marks for a highlight amount.
    static QColor bandColor(qreal highlight);
    static QColor gripColor(qreal highlight);
    // The three grip marks, centred in the band.
    QList<QRectF> gripRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool isVertical_;
    bool isHighlighted_ = false;
    qreal highlight_ = 0;
    QVariantAnimation animation_;
};
