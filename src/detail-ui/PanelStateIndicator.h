#pragma once

#include <QWidget>

class QLabel;
class SymbolView;

// A small label of how a panel of the detail column is shown: hidden, over the full width, or
// beside the other panel.
class PanelStateIndicator : public QWidget {
    Q_OBJECT

public:
    enum class State { hidden, fullWidth, split };

    explicit PanelStateIndicator(State state, QWidget* parent = nullptr);

    State state() const { return state_; }
    QString text() const;
    QString symbolName() const;

private:
    State state_;
    SymbolView* symbol_;
    QLabel* text_;
};
