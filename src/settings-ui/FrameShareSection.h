#pragma once

#include <QGroupBox>

class QAbstractButton;
class SymbolLabel;
class QLineEdit;
class SyphonOutputManager;

// "Frame Sharing": publishing the output picture to other programs as a PipeWire video source,
// its name, and whether a program takes it now. The name is handed over when the performer
// presses Return or leaves the field, not at each key: a running share is made again under each
// new name, and receivers would drop at every keystroke.
class FrameShareSection : public QGroupBox {
    Q_OBJECT

public:
    explicit FrameShareSection(SyphonOutputManager& syphonManager, QWidget* parent = nullptr);

    QAbstractButton* enableSwitch() const { return enabled_; }
    QLineEdit* nameField() const { return name_; }
    QWidget* details() const { return details_; }

private:
    void showShare();

    SyphonOutputManager& syphonManager_;
    QAbstractButton* enabled_;
    QWidget* details_;
    QLineEdit* name_;
    SymbolLabel* clients_;
};
