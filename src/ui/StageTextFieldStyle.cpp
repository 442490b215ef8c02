#include "ui/StageTextFieldStyle.h"

#include "ui/StageStyle.h"

#include <QLineEdit>

namespace {

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

void StageTextFieldStyle::apply(QLineEdit* field, std::optional<int> width,
                                Qt::Alignment alignment) {
    field->setFont(StageStyle::monospacedFont(11, QFont::Bold));
    field->setAlignment(alignment);
    // The text's inset is the outline's pixel, the padding and the line edit's own margin (two
    // pixels across, one down): the padding is what remains of 8 and 5.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                                        "border-radius: 5px; padding: %3px %4px; }")
                             .arg(rgba(StageStyle::white07), rgba(StageStyle::surfaceStroke))
                             .arg(verticalPadding - 1 - 1)
                             .arg(horizontalPadding - 1 - 2));
    if (width)
        field->setFixedWidth(*width);
}
