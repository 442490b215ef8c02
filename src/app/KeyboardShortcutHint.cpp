/*
 * Stacks a key, drawn as a rounded cap, above a small caption, both centred, and reads the two
 * texts back from their labels.
 */
#include "app/KeyboardShortcutHint.h"

#include "app/StageStyle.h"

#include <QLabel>
#include <QVBoxLayout>

KeyboardShortcutHint::KeyboardShortcutHint(const QString& key, const QString& label,
                                           QWidget* parent)
    : QWidget(parent) {
    key_ = new QLabel(key, this);
    key_->setFont(
        StageStyle::monospacedFont(StageStyle::captionFont().pixelSize(), QFont::DemiBold));
    const QColor cap = StageStyle::white10b;
    // Only the alpha of white10b goes into the style sheet, as an integer from 0 to 255. Red,
    // green and blue are written out as 255, so a tint given to that colour would not show here.
    key_->setStyleSheet(QStringLiteral("color: white; background: rgba(255, 255, 255, %1); "
                                       "border-radius: 6px; padding: 4px 8px;")
                            .arg(cap.alpha()));
    label_ = new QLabel(label, this);
    label_->setFont(StageStyle::systemFont(9));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, StageStyle::secondaryText);
    label_->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(key_, 0, Qt::AlignHCenter);
    layout->addWidget(label_, 0, Qt::AlignHCenter);
}

QString KeyboardShortcutHint::key() const {
    return key_->text();
}

QString KeyboardShortcutHint::label() const {
    return label_->text();
}
