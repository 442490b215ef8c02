#pragma once

#include "render/EffectCategory.h"

#include <QString>

class EffectManager;

// How many of a category's effects are switched on, and the count badge of its section header.
class EffectSectionCount {
public:
    // The category's effects whose own switch is on; effects lit only by a MIDI preset or a
    // choreography do not count.
    static int activeCount(const EffectManager& manager, EffectCategory category);
    // The count while the section is collapsed and at least one effect is on; empty otherwise.
    static QString badgeText(bool isExpanded, int activeCount);
};
