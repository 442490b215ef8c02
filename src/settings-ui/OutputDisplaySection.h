#pragma once

#include <QGroupBox>

class OutputWindowManager;
class QComboBox;
class StageCallout;

// "Output Display": which display the output goes live on, one item per display connected now,
// and a note when there is only one.
class OutputDisplaySection : public QGroupBox {
    Q_OBJECT

public:
    explicit OutputDisplaySection(OutputWindowManager& windowManager, QWidget* parent = nullptr);

    QComboBox* screenPicker() const { return screens_; }
    StageCallout* singleDisplayNote() const { return singleDisplayNote_; }

private:
    // Lists the displays again and selects the stored one.
    void showDisplays();

    OutputWindowManager& windowManager_;
    QComboBox* screens_;
    StageCallout* singleDisplayNote_;
};
