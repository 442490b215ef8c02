/*
 * Styles a group title as small bold monospaced text; callers write the capitals themselves.
 */
#include "song-editor/inspector/SectionTitle.h"

#include "ui/StageStyle.h"

#include <QLabel>

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    return StageStyle::label(text, StageStyle::monospacedFont(9, QFont::Bold),
                             StageStyle::tertiaryText, parent);
}
