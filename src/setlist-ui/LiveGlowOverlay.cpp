/*
 * Follows the output's state and the card's geometry, and paints the glow between the two. A
 * change of state goes through follow, which freezes what is drawn as the start, reads the new
 * target and runs the transition, whose ticks only ask for a repaint. Painting and shownLevel both
 * blend start and target by the transition's value while it runs and use the target alone
 * otherwise. The card's own events, seen through an event filter, keep the overlay's place and
 * visibility in step.
 */
#include "setlist-ui/LiveGlowOverlay.h"

#include "output-ui/OutputWindowManager.h"
#include "ui/StageCardGroupBoxStyle.h"
#include "ui/StageStyle.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {
// The overlay reaches this far beyond the card on every side, for the wider halo.
const int reach = int(std::ceil(LiveGlow::farHaloRadius));
} // namespace

// Start and target begin equal, so an output that is already live shows at full strength with no
// fade. The card and the window manager are kept by reference and must outlive their use here.
LiveGlowOverlay::LiveGlowOverlay(QWidget& card, const OutputWindowManager& windowManager)
    : QWidget(card.parentWidget()), card_(card), windowManager_(windowManager),
      from_(LiveGlow::of(windowManager.isOutputVisible(), windowManager.isSyphonOnly())),
      to_(from_) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const StageStyle::Animation smooth = StageStyle::smooth();
    transition_.setDuration(smooth.durationMs);
    transition_.setEasingCurve(smooth.curve);
    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    connect(&transition_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&windowManager, &OutputWindowManager::isOutputVisibleChanged, this,
            &LiveGlowOverlay::follow);
    connect(&windowManager, &OutputWindowManager::isSyphonOnlyChanged, this,
            &LiveGlowOverlay::follow);
    card.installEventFilter(this);
    fitCard();
    raise();
}

double LiveGlowOverlay::shownLevel() const {
    if (transition_.state() != QAbstractAnimation::Running)
        return to_.level;
    const double progress = transition_.currentValue().toDouble();
    return from_.level * (1 - progress) + to_.level * progress;
}

// From what is drawn now to what the state asks for. A change that comes while the last one
// still eases starts from the colour that dominates at that moment.
void LiveGlowOverlay::follow() {
    // With no easing under way the progress counts as 1, so the start becomes the old target.
    const bool isEasing = transition_.state() == QAbstractAnimation::Running;
    const double progress = isEasing ? transition_.currentValue().toDouble() : 1.0;
    // Must come before the new target is stored and the transition stopped, since shownLevel reads
    // both. A fade-in from 0 to 1 that is cut off at progress 0.25 fades out from 0.25, without a
    // jump.
    from_ = {progress < 0.5 ? from_.colour : to_.colour, shownLevel()};
    to_ = LiveGlow::of(windowManager_.isOutputVisible(), windowManager_.isSyphonOnly());
    // Starting a running animation does nothing, so it has to be stopped to begin again from 0.
    transition_.stop();
    // While hidden, the new target simply applies at once.
    if (isVisible())
        transition_.start();
    update();
}

void LiveGlowOverlay::fitCard() {
    // The overlay is the card's sibling, so the card's position is already in the coordinates
    // setGeometry takes.
    const QRect drawn = StageCardGroupBoxStyle::cardRect(card_.rect()).translated(card_.pos());
    setGeometry(drawn.adjusted(-reach, -reach, reach, reach));
    // Asked relative to the parent, so a window not yet shown does not count as a hidden card.
    setVisible(card_.isVisibleTo(card_.parentWidget()));
}

bool LiveGlowOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == &card_)
            fitCard();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The two glows of an easing change are added together; at rest only the target's is drawn.
void LiveGlowOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Plus adds the light to what lies below and lets two glows sum: red to accent at progress 0.3
    // draws red at 0.7 and accent at 0.3.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    if (transition_.state() != QAbstractAnimation::Running)
        return paintGlow(painter, to_.colour, to_.level);
    const double progress = transition_.currentValue().toDouble();
    paintGlow(painter, from_.colour, from_.level * (1 - progress));
    paintGlow(painter, to_.colour, to_.level * progress);
}

void LiveGlowOverlay::paintGlow(QPainter& painter, const QColor& colour, double opacity) const {
    if (opacity <= 0)
        return;
    // The 1-pixel line lies on the card's edge.
    const QRectF outline =
        QRectF(rect()).adjusted(reach + 0.5, reach + 0.5, -reach - 0.5, -reach - 0.5);
    // setOpacity replaces the earlier value rather than multiplying it, so each layer states its
    // full product: at level 0.5 the far halo gets 0.175.
    painter.setOpacity(opacity * LiveGlow::farHaloOpacity);
    StageStyle::paintBlurredRoundedOutline(painter, outline, LiveGlow::cornerRadius, 1,
                                           LiveGlow::farHaloRadius, colour);
    painter.setOpacity(opacity * LiveGlow::nearHaloOpacity);
    StageStyle::paintBlurredRoundedOutline(painter, outline, LiveGlow::cornerRadius, 1,
                                           LiveGlow::nearHaloRadius, colour);
    painter.setOpacity(opacity * LiveGlow::strokeOpacity);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, LiveGlow::cornerRadius, LiveGlow::cornerRadius);
}
