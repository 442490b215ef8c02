#pragma once

#include "output/OutputDisplay.h"

#include <QWidget>

class OutputView;

// The borderless window of the live output: it covers one display, above other windows, on
// black, with the output view filling it.
class OutputWindow : public QWidget {
    Q_OBJECT

public:
    OutputWindow(OutputView* view, const OutputDisplay& display, QWidget* parent = nullptr);

    OutputView* view() const { return view_; }
    const OutputDisplay& display() const { return display_; }

    // Covers the display, comes to the front and takes the focus.
    void goLive();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OutputView* view_;
    OutputDisplay display_;
};
