/*
 * Draws group boxes as cards with a headline, and leaves other controls and group boxes with a
 * check box to the base style. Drawing and geometry both start from cardRect(), so the title and
 * the content area keep to the card that is painted.
 */
#include "ui/StageCardGroupBoxStyle.h"

#include "ui/StageStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

// QProxyStyle takes ownership of the base style.
StageCardGroupBoxStyle::StageCardGroupBoxStyle(QStyle* base) : QProxyStyle(base) {}

QRect StageCardGroupBoxStyle::cardRect(const QRect& widgetRect) {
    const auto shadow = StageStyle::surfaceShadowMargins();
    // A widget cannot paint outside its own rectangle, so the card gives up the shadow's margins
    // to leave room for it.
    return widgetRect.adjusted(shadow.left, shadow.top, -shadow.right, -shadow.bottom);
}

QRect StageCardGroupBoxStyle::subControlRect(ComplexControl control,
                                             const QStyleOptionComplex* option,
                                             SubControl subControl, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // The same test as in drawComplexControl(); the two must agree, or a box would be drawn in one
    // style and laid out in the other.
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    const QRect card = cardRect(box->rect);
    const QRect inner = card.adjusted(padding, padding, -padding, -padding);
    const int labelHeight =
        box->text.isEmpty() ? 0 : QFontMetrics(StageStyle::headlineFont()).height();
    switch (subControl) {
    case SC_GroupBoxFrame:
        return card;
    case SC_GroupBoxLabel:
        return QRect(inner.left(), inner.top(), inner.width(), labelHeight);
    case SC_GroupBoxContents:
        // Without a title the label's padding and spacing go too, so the contents start right at
        // the card's inner edge instead of below an empty strip.
        if (labelHeight == 0)
            return inner;
        return inner.adjusted(0, labelHeight + labelBottomPadding + spacing, 0, 0);
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void StageCardGroupBoxStyle::drawComplexControl(ComplexControl control,
                                                const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    StageStyle::paintSurface(*painter, cardRect(box->rect), cornerRadius);
    if (box->text.isEmpty())
        return;
    painter->save();
    painter->setFont(StageStyle::headlineFont());
    painter->setPen(StageStyle::primaryText);
    // Asks for the same rectangle that the style reports for the label, so the text cannot drift
    // from the space kept free above the contents.
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box->text);
    painter->restore();
}
