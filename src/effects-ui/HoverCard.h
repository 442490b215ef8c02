#pragma once

#include "effects-ui/CardLook.h"

#include <QWidget>

// A small card that paints its look behind its children and knows whether the pointer is over
// it; the cards of the MIDI effect manager build on it.
class HoverCard : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    bool isHovered() const { return isHovered_; }

protected:
    // The card's fill and outline in its present state.
    virtual CardLook look() const = 0;
    // The pointer came or went.
    virtual void hoverChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool isHovered);

    bool isHovered_ = false;
};
