/*
 * Formats through asprintf, which ignores the user's locale, so a decimal comma does not appear in
 * these texts.
 */
#include "effects-ui/EditorValueTexts.h"

QString EditorValueTexts::durationText(double seconds) {
    return QString::asprintf("%.1fs", seconds);
}

QString EditorValueTexts::envelopeTimeText(double seconds) {
    return QString::asprintf("%.2fs", seconds);
}

QString EditorValueTexts::levelText(double level) {
    return QString::asprintf("%.2f", level);
}
