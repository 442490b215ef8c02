#pragma once

#include "setlist-ui/LiveGlow.h"

#include <QVariantAnimation>
#include <QWidget>

class OutputWindowManager;

// Lies over a card as the card is drawn (a sibling of the group box, a halo's reach larger than
// the card on every side) and lights it with the live glow of the output's state. A change of state
// eases over the kit's smooth animation: the glow fades in when the output goes live, out when it
// stops, and from one colour to the other when the output switches between a display and sharing
// only. It takes no pointer events.
class LiveGlowOverlay : public QWidget {
    Q_OBJECT

public:
    LiveGlowOverlay(QWidget& card, const OutputWindowManager& windowManager);

    // The glow the output's state asks for: where the overlay is or is going.
    LiveGlow target() const { return to_; }
    // How strongly the glow is drawn now (in between while it eases).
    double shownLevel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void fitCard();
    void paintGlow(QPainter& painter, const QColor& colour, double opacity) const;

    QWidget& card_;
    const OutputWindowManager& windowManager_;
    LiveGlow from_;
    LiveGlow to_;
    QVariantAnimation transition_;
};
