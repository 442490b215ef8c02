#pragma once

#include "effects-ui/ParameterWriteThrottle.h"
#include "render/EffectParameter.h"

#include <QWidget>

class Clock;
class QLabel;
class QSlider;

// One slider line of an effect row: the parameter's label, a slider over 0…1 and the value as a
// percentage. Dragging shows every movement at once and writes through the throttle.
class EffectParameterRow : public QWidget {
    Q_OBJECT

public:
    // Slider steps across 0…1: fine enough to pass for continuous.
    static constexpr int sliderSteps = 1000;

    EffectParameterRow(const EffectParameter& parameter, const Clock& clock,
                       QWidget* parent = nullptr);

    const QString& parameterID() const { return parameterID_; }
    QSlider* slider() const { return slider_; }
    QLabel* percentLabel() const { return percent_; }

    // Shows the parameter's current value, or the dragged one during a drag.
    void refresh();

private:
    void showValue(float value);

    QString parameterID_;
    ParameterWriteThrottle throttle_;
    QSlider* slider_;
    QLabel* percent_;
};
