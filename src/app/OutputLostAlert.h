#pragma once

class QMessageBox;
class QWidget;

// "Output not available": told when the live output's display went away and live mode was
// stopped. One "OK" button that only closes it.
class OutputLostAlert {
public:
    // Opens the alert over the window (without blocking); it deletes itself when closed.
    static QMessageBox* present(QWidget* window);
};
