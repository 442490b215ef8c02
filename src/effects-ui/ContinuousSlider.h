#pragma once

#include <QSlider>

// A horizontal slider over a range of real numbers, fine enough to pass for continuous. It
// reports every movement as a value in its range.
class ContinuousSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr int steps = 1000;

    ContinuousSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double realValue() const;
    // Moves the thumb without reporting it; a value outside the range shows at its end.
    void showValue(double value);

Q_SIGNALS:
    void realValueChanged(double value);

private:
    double minimum_;
    double maximum_;
};
