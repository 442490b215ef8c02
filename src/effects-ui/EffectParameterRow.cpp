/*
 * Links a slider to throttled writes of one parameter. Pressing begins a drag, each movement hands
 * the throttle a value from 0 to 1 and updates the percentage at once, and releasing ends the drag
 * and shows the throttle's value again. Values shown from code take the opposite way, with the
 * slider's signals blocked so that showing does not write.
 */
#include "effects-ui/EffectParameterRow.h"

#include "effects-ui/EffectRowTexts.h"
#include "ui/StageStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {
constexpr int labelWidth = 60;
constexpr int percentWidth = 35;

// 0.254 gives position 254, and values beyond 0 or 1 stop at the ends. NaN is caught first,
// because clamp would let it through and rounding it gives no usable position.
int sliderPosition(float value) {
    const float shown = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<int>(std::lround(shown * EffectParameterRow::sliderSteps));
}
} // namespace

EffectParameterRow::EffectParameterRow(const EffectParameter& parameter, const Clock& clock,
                                       QWidget* parent)
    : QWidget(parent), parameterID_(parameter.id), throttle_(parameter.value, clock),
      slider_(new QSlider(Qt::Horizontal, this)),
      percent_(StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::white55, this)) {
    auto* name =
        StageStyle::label(parameter.name, StageStyle::captionFont(), StageStyle::white55, this);
    name->setFixedWidth(labelWidth);
    percent_->setFixedWidth(percentWidth);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_->setRange(0, sliderSteps);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(name);
    layout->addWidget(slider_, 1);
    layout->addWidget(percent_);

    connect(slider_, &QSlider::sliderPressed, this, [this] { throttle_.beginDrag(); });
    // Keyboard and wheel movements arrive here too, without a press and so outside a drag.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        const float value = static_cast<float>(position) / sliderSteps;
        throttle_.write(value);
        percent_->setText(EffectRowTexts::percentText(value));
    });
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        // The drag has to end first, so that refresh shows the parameter's value and not the
        // dragged one.
        throttle_.endDrag();
        refresh();
    });
    refresh();
}

void EffectParameterRow::refresh() {
    showValue(throttle_.shownValue());
}

void EffectParameterRow::showValue(float value) {
    const QSignalBlocker blocker(slider_);
    slider_->setValue(sliderPosition(value));
    percent_->setText(EffectRowTexts::percentText(value));
}
