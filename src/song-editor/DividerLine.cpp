/*
 * Makes hairlines out of plain widgets filled with the stroke colour, fixed to a thickness of 1 in
 * one direction only.
 */
#include "song-editor/DividerLine.h"

#include "ui/StageStyle.h"

#include <QWidget>

namespace {

QWidget* dividerLine(QWidget* parent, double strokeOpacity) {
    auto* line = new QWidget(parent);
    // A plain QWidget doesn't paint its palette's Window colour unless this is on.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    QColor color = StageStyle::surfaceStroke;
    // Scales the colour's own alpha: 0.2 at a share of 0.5 becomes 0.1.
    color.setAlphaF(float(color.alphaF() * strokeOpacity));
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

} // namespace

QWidget* verticalDividerLine(QWidget* parent) {
    QWidget* line = dividerLine(parent, 1);
    line->setFixedWidth(1);
    return line;
}

QWidget* horizontalDividerLine(QWidget* parent, double strokeOpacity) {
    QWidget* line = dividerLine(parent, strokeOpacity);
    line->setFixedHeight(1);
    return line;
}
