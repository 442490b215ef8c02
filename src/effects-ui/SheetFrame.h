#pragma once

class QDialog;
class QLayout;
class QVBoxLayout;

// The frame of the preset editors' sheets: a header row over a divider over a scrolling stack.
class SheetFrame {
public:
    // Lays the sheet out with the header (inset 16 pt) on top and returns the layout of the
    // scrolling stack (inset 16 pt, with the spacing given), to take the sheet's content; its
    // widget is the parent for that content.
    static QVBoxLayout* arrange(QDialog& sheet, QLayout* header, int spacing);
};
