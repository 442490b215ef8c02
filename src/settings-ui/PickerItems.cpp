/*
 * Builds picker items as plain label and value pairs, which SettingsLayout::picker() and
 * OutputDisplaySection put into combo boxes.
 */
#include "settings-ui/PickerItems.h"

QList<PickerItems::Item> PickerItems::screens(int screenCount) {
    QList<Item> items;
    for (int index = 0; index < screenCount; ++index) {
        QString label = QStringLiteral("Screen %1").arg(index + 1);
        if (index == 0)
            label += QStringLiteral(" (Main)");
        items.append({label, index});
    }
    return items;
}

QList<PickerItems::Item> PickerItems::channels(const QString& omniLabel) {
    // The divider sits at position 1, so channel 3 is at position 4; look items up by value, not
    // by position.
    QList<Item> items{{omniLabel, 0}, {QString(), 0}};
    for (int channel = 1; channel <= 16; ++channel)
        items.append({QStringLiteral("Channel %1").arg(channel), channel});
    return items;
}
