/*
 * Builds a column of symbol, texts and shortcut hints once, in the constructor, and paints the
 * rounded panel behind it on each paint event. The children show on top of the panel because a
 * parent widget paints before its children.
 */
#include "ui/EmptyPanelsPlaceholder.h"

#include "ui/KeyboardShortcutHint.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString shortcutText(QKeyCombination keys) {
    // Gives the platform's own notation: Ctrl+Alt+L on Windows and Linux, but the Option and
    // Command symbols on macOS, where Qt::CTRL stands for the Command key.
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

} // namespace

EmptyPanelsPlaceholder::EmptyPanelsPlaceholder(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* symbol =
        new SymbolView(QStringLiteral("rectangle.3.offgrid"), 48, StageStyle::tertiaryText, this);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    for (QLabel* text :
         {StageStyle::label(tr("All Panels Hidden"), StageStyle::headlineFont(),
                            StageStyle::secondaryText, this),
          StageStyle::label(tr("Use View menu to show panels"), StageStyle::captionFont(),
                            StageStyle::tertiaryText, this)}) {
        text->setAlignment(Qt::AlignCenter);
        texts->addWidget(text);
    }

    auto* hints = new QHBoxLayout;
    hints->setSpacing(12);
    hints->setContentsMargins(0, 8, 0, 0);
    hints->addWidget(new KeyboardShortcutHint(shortcutText(Qt::CTRL | Qt::ALT | Qt::Key_L),
                                              tr("Event Log"), this));
    hints->addWidget(new KeyboardShortcutHint(shortcutText(Qt::CTRL | Qt::ALT | Qt::Key_M),
                                              tr("System Monitor"), this));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    // This stretch and the equal one at the end share the spare height, which centres the column
    // vertically.
    column->addStretch();
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addLayout(texts);
    column->addLayout(hints);
    // addLayout() takes no alignment, so it is set afterwards; without it the row would span the
    // full width.
    column->setAlignment(hints, Qt::AlignHCenter);
    column->addStretch();
}

void EmptyPanelsPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inside the edge, so that the 1-pixel outline is not clipped: a width of 200
    // gives 0.5 to 199.5.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.setBrush(StageStyle::white04);
    painter.drawRoundedRect(shape, 12, 12);
}
