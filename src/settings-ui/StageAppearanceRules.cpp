/*
 * Maps each of two flags to a text, a symbol and a colour, without touching a widget, so the
 * wording can be checked without a window.
 */
#include "settings-ui/StageAppearanceRules.h"

#include "ui/StageStyle.h"

StageAppearanceRules::Status StageAppearanceRules::imageStatus(bool hasImage) {
    if (hasImage)
        return {QStringLiteral("Image loaded"), QStringLiteral("checkmark.circle.fill"),
                StageStyle::green};
    return {QStringLiteral("No image set"), QStringLiteral("photo"), StageStyle::secondaryText};
}

StageAppearanceRules::Status StageAppearanceRules::playState(bool hasPlayedAtLeastOnce) {
    // Orange marks the wait, green the state after the first playback.
    if (hasPlayedAtLeastOnce)
        return {QStringLiteral("Logo Active"), QStringLiteral("bolt.fill"), StageStyle::green};
    return {QStringLiteral("Waiting for start"), QStringLiteral("hourglass"), StageStyle::orange};
}
