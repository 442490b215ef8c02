/*
 * Keeps one vertical layout that holds the empty line for good and, after it, the current rows and
 * dividers. setRows() swaps the latter and shows the empty line only when the list is empty.
 */
#include "settings-ui/ShaderListView.h"

#include "settings-ui/ShaderRow.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QFrame* makeShaderDivider() {
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 40);"));
    return divider;
}

} // namespace

ShaderListView::ShaderListView(const QString& emptySymbol, const QString& emptyText,
                               QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), emptyLine_(new QWidget) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    auto* empty = new QHBoxLayout(emptyLine_);
    empty->setContentsMargins(0, 4, 0, 4);
    empty->setSpacing(8);
    empty->addWidget(new SymbolView(emptySymbol, 14, QColor()));
    empty->addWidget(
        StageStyle::label(emptyText, StageStyle::calloutFont(), StageStyle::secondaryText));
    empty->addStretch();
    layout_->addWidget(emptyLine_);
}

void ShaderListView::setRows(const QList<ShaderRow*>& rows) {
    // Deleting a widget also takes it out of the layout. The old rows go before the new ones are
    // added, so the list given must not contain a row that is already shown here.
    for (QWidget* old : std::as_const(rows_))
        delete old;
    for (QWidget* old : std::as_const(dividers_))
        delete old;
    rows_ = rows;
    dividers_.clear();
    for (ShaderRow* row : rows) {
        // A divider goes before each row but the first: three rows get two dividers, one row gets
        // none.
        if (row != rows.first()) {
            dividers_ << makeShaderDivider();
            layout_->addWidget(dividers_.last());
        }
        layout_->addWidget(row);
    }
    emptyLine_->setVisible(rows.isEmpty());
}

int ShaderListView::dividerCount() const {
    return int(dividers_.size());
}

bool ShaderListView::isShowingEmptyLine() const {
    // Asks for the line's own hidden flag, since isVisible() would also be false while the window
    // around it is not shown.
    return !emptyLine_->isHidden();
}
