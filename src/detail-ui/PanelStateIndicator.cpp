/*
 * Turns a state into a symbol name and a caption and lays them out side by side. The state is
 * fixed at construction, so the look is worked out once there, and the getters read it back from
 * the two child widgets instead of a second copy.
 */
#include "detail-ui/PanelStateIndicator.h"

#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

struct Look {
    QString symbol;
    QString text;
};

Look lookOf(PanelStateIndicator::State state) {
    switch (state) {
    case PanelStateIndicator::State::hidden:
        return {QStringLiteral("eye.slash"), QStringLiteral("Hidden")};
    case PanelStateIndicator::State::fullWidth:
        return {QStringLiteral("arrow.left.and.right"), QStringLiteral("Full Width")};
    case PanelStateIndicator::State::split:
        return {QStringLiteral("rectangle.split.2x1"), QStringLiteral("Split View")};
    }
    // Reached only with a value outside the enumerators. Without a default case, compilers can
    // warn when a new state is not handled above.
    return {};
}

} // namespace

PanelStateIndicator::PanelStateIndicator(State state, QWidget* parent)
    : QWidget(parent), state_(state) {
    const Look look = lookOf(state);
    QFont font = StageStyle::captionFont();
    font.setWeight(QFont::Medium);
    symbol_ = new SymbolView(look.symbol, 9, StageStyle::secondaryText, this);
    text_ = StageStyle::label(look.text, font, StageStyle::secondaryText, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(symbol_);
    row->addWidget(text_);
}

QString PanelStateIndicator::text() const {
    return text_->text();
}

QString PanelStateIndicator::symbolName() const {
    return symbol_->symbolName();
}
