/*
 * Stacks a title row over one content widget. The content and the trailing widget can each be
 * replaced at run time; the card deletes the one it held before.
 */
#include "ui/CardBox.h"

#include "ui/StageCardGroupBoxStyle.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CardBox::CardBox(const QString& title, const QString& symbolName, QWidget* parent)
    : QGroupBox(parent) {
    const QFont font = StageStyle::headlineFont();
    // Sized by the title's font, so symbol and text match in height.
    symbol_ = new SymbolView(symbolName, font.pixelSize(), StageStyle::primaryText, this);
    title_ = StageStyle::label(title, font, StageStyle::primaryText, this);
    titleRow_ = new QHBoxLayout;
    titleRow_->setContentsMargins(0, 0, 0, StageCardGroupBoxStyle::labelBottomPadding);
    titleRow_->setSpacing(6);
    titleRow_->addWidget(symbol_);
    titleRow_->addWidget(title_);
    // Takes up the free width, which pushes a trailing widget added later to the right end.
    titleRow_->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(StageCardGroupBoxStyle::spacing);
    column->addLayout(titleRow_);
}

QString CardBox::titleText() const {
    return title_->text();
}

QString CardBox::symbolName() const {
    return symbol_->symbolName();
}

void CardBox::setContent(QWidget* content) {
    // Deleting the old widget also takes it out of the layout. It goes first, so the new one must
    // be a different widget.
    delete content_;
    content_ = content;
    // The constructor installed this layout, so the cast holds. The stretch of 1 gives the content
    // the height the title row leaves.
    static_cast<QVBoxLayout*>(layout())->addWidget(content_, 1);
}

void CardBox::setTrailing(QWidget* trailing) {
    delete trailing_;
    trailing_ = trailing;
    if (trailing_)
        titleRow_->addWidget(trailing_);
}
