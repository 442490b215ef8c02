/*
 * Stacks a header layout, a dividing line and a scroll area into a dialog that has no layout yet,
 * and hands back the empty layout inside the scroll area.
 */
#include "effects-ui/SheetFrame.h"

#include <QDialog>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sheetInset = 16;
} // namespace

QVBoxLayout* SheetFrame::arrange(QDialog& sheet, QLayout* header, int spacing) {
    header->setContentsMargins(sheetInset, sheetInset, sheetInset, sheetInset);
    auto* scroll = new QScrollArea(&sheet);
    // Lets the content follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(sheetInset, sheetInset, sheetInset, sheetInset);
    contentLayout->setSpacing(spacing);
    scroll->setWidget(content);

    auto* divider = new QFrame(&sheet);
    divider->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(divider);
    // Only the scroll area takes up extra height.
    layout->addWidget(scroll, 1);
    return contentLayout;
}
