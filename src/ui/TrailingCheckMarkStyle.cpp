/*
 * Draws a checked menu entry in two steps: the Fusion base style paints it as if unchecked, then
 * the mark is painted over its right end. sizeFromContents reserves the width for that mark, so
 * both methods have to agree on its side and margin. Other controls and unchecked entries go
 * straight to the base style.
 */
#include "ui/TrailingCheckMarkStyle.h"

#include "ui/SymbolIcon.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {
constexpr int markSide = 14;
constexpr int markMargin = 8; // between the mark and the entry's trailing edge, and its text
} // namespace

TrailingCheckMarkStyle::TrailingCheckMarkStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void TrailingCheckMarkStyle::drawControl(ControlElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || !item->checked)
        return QProxyStyle::drawControl(element, option, painter, widget);
    QStyleOptionMenuItem unchecked = *item;
    unchecked.checked = false;
    QProxyStyle::drawControl(element, &unchecked, painter, widget);
    QRect mark(0, 0, markSide, markSide);
    mark.moveCenter(item->rect.center());
    // right() is the last pixel inside: for an entry spanning 0 to 199 the mark covers 178 to 191.
    mark.moveRight(item->rect.right() - markMargin);
    const QIcon::Mode mode = (item->state & State_Selected) ? QIcon::Selected : QIcon::Normal;
    SymbolIcon::icon(QStringLiteral("checkmark")).paint(painter, mark, Qt::AlignCenter, mode);
}

QSize TrailingCheckMarkStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                               const QSize& size, const QWidget* widget) const {
    QSize contents = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Adds 14 + 2 * 8 = 30 pixels to each checkable entry, checked or not, so the room is there
    // before the mark appears.
    if (type == CT_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable)
        contents.rwidth() += markSide + 2 * markMargin;
    return contents;
}
