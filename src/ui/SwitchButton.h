#pragma once

#include <QAbstractButton>

// An on/off switch with its title beside it: a rounded track, in the accent colour while on, with
// a round knob at the end the switch stands at.
class SwitchButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SwitchButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
