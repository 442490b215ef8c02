/*
 * Stacks two labels, the key's text above its description, and paints a rounded cap behind the
 * first. The labels also hold the strings that the getters return.
 */
#include "ui/KeyboardShortcutHint.h"

#include "ui/StageStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

KeyboardShortcutHint::KeyboardShortcutHint(const QString& key, const QString& label,
                                           QWidget* parent)
    : QWidget(parent) {
    key_ = StageStyle::label(
        key, StageStyle::monospacedFont(StageStyle::captionFont().pixelSize(), QFont::DemiBold),
        Qt::white, this);
    // These margins belong to the label's own geometry, which paintEvent() fills, so they become
    // the cap's padding: 8 pixels at the sides, 4 above and below.
    key_->setContentsMargins(8, 4, 8, 4);
    label_ = StageStyle::label(label, StageStyle::systemFont(9), StageStyle::secondaryText, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(key_, 0, Qt::AlignHCenter);
    layout->addWidget(label_, 0, Qt::AlignHCenter);
}

// The key cap behind the key's text.
void KeyboardShortcutHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StageStyle::white10b);
    painter.drawRoundedRect(key_->geometry(), 6, 6);
}

QString KeyboardShortcutHint::key() const {
    return key_->text();
}

QString KeyboardShortcutHint::label() const {
    return label_->text();
}
