/*
 * Keeps one animation for each badge that is hovered or easing back. setHovered sends the old
 * badge towards 0 and the new one towards 1, each step is announced through progressed, and
 * progress reads the animation's current value, or 0 for a badge without one.
 */
#include "setlist-ui/BadgeHover.h"

#include "ui/StageStyle.h"

#include <QVariantAnimation>

#include <algorithm>

void BadgeHover::setHovered(const QModelIndex& index) {
    if (index == hovered_)
        return;
    // The persistent index turns invalid when its row is removed, and then there is nothing to
    // ease back.
    if (hovered_.isValid())
        easeTo(hovered_, 0);
    hovered_ = index;
    if (hovered_.isValid())
        easeTo(hovered_, 1);
}

double BadgeHover::progress(const QModelIndex& index) const {
    for (const Easing& easing : easings_)
        if (easing.index == index)
            return easing.animation->currentValue().toDouble();
    return 0;
}

void BadgeHover::easeTo(const QPersistentModelIndex& index, double target) {
    auto easing = std::find_if(easings_.begin(), easings_.end(),
                               [&](const Easing& entry) { return entry.index == index; });
    if (easing == easings_.end()) {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(0.0);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, index] { Q_EMIT progressed(index); });
        // A badge back at rest is forgotten; so is one whose row went away.
        connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
            // Looked up by animation, since the index may be invalid by now. A badge that ended at
            // 1 keeps its entry, because progress reads the value from it.
            const auto finished =
                std::find_if(easings_.begin(), easings_.end(),
                             [&](const Easing& entry) { return entry.animation == animation; });
            if (finished != easings_.end() &&
                (animation->endValue().toDouble() == 0 || !finished->index.isValid())) {
                easings_.erase(finished);
                animation->deleteLater();
            }
        });
        easing = easings_.insert(easings_.end(), {index, animation});
    }
    QVariantAnimation* animation = easing->animation;
    // Read before the end values change. A badge left at 0.6 goes from 0.6 to 0 without a jump,
    // over the full duration.
    const double from = animation->currentValue().toDouble();
    animation->stop();
    const StageStyle::Animation quick = StageStyle::quick();
    animation->setDuration(quick.durationMs);
    animation->setEasingCurve(quick.curve);
    animation->setStartValue(from);
    animation->setEndValue(target);
    animation->start();
}
