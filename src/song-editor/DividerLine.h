#pragma once

class QWidget;

// The editor's hairlines between panes and sections, 1 point thick in the surface stroke colour:
// a vertical one as tall as its row, or a horizontal one as wide as its column, at a share of the
// stroke's opacity.
QWidget* verticalDividerLine(QWidget* parent);
QWidget* horizontalDividerLine(QWidget* parent, double strokeOpacity = 1);
