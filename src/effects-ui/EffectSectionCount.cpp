/*
 * Counts the switched-on effects of a category afresh on each call and turns a count into the
 * header's badge text, where empty means no badge.
 */
#include "effects-ui/EffectSectionCount.h"

#include "render/EffectManager.h"

int EffectSectionCount::activeCount(const EffectManager& manager, EffectCategory category) {
    int count = 0;
    for (const auto& [effectID, effect] : manager.effectsInCategory(category))
        count += effect->isOn() ? 1 : 0;
    return count;
}

QString EffectSectionCount::badgeText(bool isExpanded, int activeCount) {
    if (isExpanded || activeCount < 1)
        return {};
    return QString::number(activeCount);
}
