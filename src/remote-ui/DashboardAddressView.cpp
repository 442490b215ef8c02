/*
 * Shows the address as read-only text and keeps the widget exactly as tall as that text wraps. A
 * new address and each resize end in fitHeight, which asks heightForWidth for the height at the
 * current width and fixes it.
 */
#include "remote-ui/DashboardAddressView.h"

#include "ui/StageStyle.h"

#include <QTextDocument>

#include <cmath>
#include <memory>

DashboardAddressView::DashboardAddressView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own and would replace these.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(0);
    QTextOption lines = document()->defaultTextOption();
    lines.setAlignment(Qt::AlignHCenter);
    lines.setWrapMode(QTextOption::WrapAnywhere);
    // The option above is a copy, so centring and wrapping take effect only once it is handed
    // back.
    document()->setDefaultTextOption(lines);
    setFont(StageStyle::monospacedFont(11));
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                      .arg(StageStyle::accent.name()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
}

void DashboardAddressView::setAddress(const QString& address) {
    // Setting the same text again would drop the user's selection.
    if (address == toPlainText())
        return;
    setPlainText(address);
    fitHeight();
}

int DashboardAddressView::heightForWidth(int width) const {
    // A clone is measured, so asking about another width leaves the visible layout alone.
    const std::unique_ptr<QTextDocument> lines(document()->clone());
    // At least 1, because a negative text width would turn wrapping off.
    lines->setTextWidth(std::max(width - 2 * frameWidth(), 1));
    // Rounded up so that the last line is not cut: 28.4 becomes 29.
    return int(std::ceil(lines->size().height())) + 2 * frameWidth();
}

void DashboardAddressView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

// The width is the layout's to give; the height follows it.
void DashboardAddressView::fitHeight() {
    const int lines = heightForWidth(width());
    // Fixing the height causes another resizeEvent, which calls this again; the comparison ends
    // that round.
    if (lines != height())
        setFixedHeight(lines);
}
