/*
 * Puts a symbol and a word-wrapped text in one row; the layout makes both children of this widget,
 * which then deletes them. show() colours the text alone and hands the symbol an invalid QColor,
 * which SymbolView takes as a request for the theme's colours.
 */
#include "ui/SymbolLabel.h"

#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int statusSymbolSize = 14;

} // namespace

SymbolLabel::SymbolLabel(QWidget* parent)
    : QWidget(parent), icon_(new SymbolView(QString(), statusSymbolSize, QColor())),
      text_(new QLabel) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    text_->setFont(StageStyle::captionFont());
    text_->setWordWrap(true);
    line->addWidget(icon_);
    line->addWidget(text_, 1);
}

// This name hides QWidget::show(), so making a SymbolLabel visible takes setVisible(true) or a
// call through QWidget.
void SymbolLabel::show(const QString& symbolName, const QString& text, const QColor& color) {
    color_ = color;
    icon_->setSymbol(symbolName, QColor());
    text_->setText(text);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, color);
    text_->setPalette(palette);
}

QString SymbolLabel::symbolName() const {
    return icon_->symbolName();
}

QString SymbolLabel::text() const {
    return text_->text();
}
