#pragma once

#include "ui/CardLook.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

// A small card that paints its look behind its children and knows whether the pointer is over
// it; the cards of the MIDI effect manager build on it. A change of its look runs over the
// kit's quick animation.
class HoverCard : public QWidget {
    Q_OBJECT

public:
    explicit HoverCard(QWidget* parent = nullptr);

    bool isHovered() const { return isHovered_; }
    // The look as painted now: on its way to look() while a change animates.
    CardLook shownLook() const;

protected:
    // The card's fill and outline in its present state.
    virtual CardLook look() const = 0;
    // The pointer came or went.
    virtual void hoverChanged() {}
    // The shown look changed (at each step while it animates).
    virtual void lookShown() {}
    // Changes the owner's state through `change`; the card then moves from the look it showed
    // to the new one, animated or at once.
    void changeLook(bool isAnimated, const std::function<void()>& change);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool isHovered);

    bool isHovered_ = false;
    std::optional<CardLook> shown_;
    CardLook from_;
    QVariantAnimation transition_;
};
