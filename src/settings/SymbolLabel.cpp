/*
 * Pairs a fixed-size icon with a wrapping caption and repaints both together whenever the status
 * changes.
 */
#include "settings/SymbolLabel.h"

#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int statusSymbolSize = 14;

} // namespace

SymbolLabel::SymbolLabel(QWidget* parent) : QWidget(parent), icon_(new QLabel), text_(new QLabel) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    icon_->setFixedSize(statusSymbolSize, statusSymbolSize);
    text_->setFont(StageStyle::captionFont());
    text_->setWordWrap(true);
    line->addWidget(icon_);
    line->addWidget(text_, 1);
}

// Taking three arguments, this hides QWidget::show() for callers that hold a SymbolLabel. It sets
// the content and does not make the widget visible.
void SymbolLabel::show(const QString& symbolName, const QString& text, const QColor& color) {
    symbolName_ = symbolName;
    color_ = color;
    icon_->setProperty(SymbolIcon::symbolNameProperty, symbolName);
    icon_->setPixmap(SymbolIcon::icon(symbolName).pixmap(statusSymbolSize, statusSymbolSize));
    text_->setText(text);
    // Only the WindowText role of a copy changes, so the label's other palette colours stay as
    // they were.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, color);
    text_->setPalette(palette);
}

QString SymbolLabel::text() const {
    return text_->text();
}
