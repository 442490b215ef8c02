/*
 * Gives each preset as keyframes of position and value, both from 0 to 1.
 */
#include "song-editor/model/AutomationPreset.h"

QList<Keyframe> automationPresetKeyframes(AutomationPreset preset) {
    switch (preset) {
    case AutomationPreset::rampUp:
        return {{0, 0}, {1, 1}};
    case AutomationPreset::rampDown:
        return {{0, 1}, {1, 0}};
    // Up by a quarter of the event, held to three quarters, then down.
    case AutomationPreset::pulse:
        return {{0, 0}, {0.25, 1}, {0.75, 1}, {1, 0}};
    case AutomationPreset::flat:
        return {{0, 1}, {1, 1}};
    }
    return {};
}
