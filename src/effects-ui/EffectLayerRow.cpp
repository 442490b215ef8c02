/*
 * Holds a copy of one layer and mirrors it in sliders and percentages. A slider movement makes a
 * layer with that one value replaced, shows it and then emits it; storing it in a preset is left
 * to the receiver. showLayer serves the first display, updates from outside and the row's own
 * edits alike, and it moves the sliders without signals, so showing a layer does not come back as
 * an edit. Removal is likewise only requested by a signal.
 */
#include "effects-ui/EffectLayerRow.h"

#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EffectRowTexts.h"
#include "effects-ui/LayerValues.h"
#include "render/EffectCategory.h"
#include "render/EffectManager.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int layerLabelWidth = 70;
constexpr int layerPercentWidth = 35;
constexpr qreal layerCornerRadius = 6;
} // namespace

EffectLayerRow::EffectLayerRow(const MidiEffectLayer& layer, const EffectManager& effects,
                               QWidget* parent)
    : QWidget(parent), layer_(layer),
      name_(StageStyle::label(EffectCategory::displayName(layer.effectID),
                              StageStyle::systemFont(12, QFont::Bold), StageStyle::primaryText,
                              this)),
      id_(StageStyle::label(layer.effectID, StageStyle::monospacedFont(9), StageStyle::tertiaryText,
                            this)),
      delete_(new QToolButton(this)) {
    delete_->setAutoRaise(true);
    SymbolIcon::apply(*delete_, QStringLiteral("trash"));
    auto* header = new QHBoxLayout;
    header->addWidget(name_);
    header->addWidget(id_);
    header->addStretch(1);
    header->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addLayout(header);
    // The effect is needed only for its list of parameters. For an ID the manager does not know,
    // lines_ stays empty and showLayer merely stores the layer.
    if (const auto effect = effects.effectWithID(layer.effectID)) {
        for (const EffectParameter& parameter : effect->parameters()) {
            auto* label = StageStyle::label(parameter.name, StageStyle::captionFont(),
                                            StageStyle::secondaryText, this);
            label->setFixedWidth(layerLabelWidth);
            auto* slider = new ContinuousSlider(0, 1, this);
            auto* percent = StageStyle::label({}, StageStyle::monospacedFont(11),
                                              StageStyle::secondaryText, this);
            percent->setFixedWidth(layerPercentWidth);
            percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* line = new QHBoxLayout;
            line->addWidget(label);
            line->addWidget(slider, 1);
            line->addWidget(percent);
            layout->addLayout(line);
            // showLayer walks this list, so a slider left out of it would not follow the layer.
            lines_.append({parameter.id, slider, percent});
            connect(slider, &ContinuousSlider::realValueChanged, this,
                    [this, id = parameter.id](double value) {
                        // Starts from the current layer_, which keeps earlier edits of the other
                        // sliders, and updates it before the signal carries it out. A thumb moved
                        // to position 250 reports 0.25, which is stored and shown at 250 again.
                        showLayer(LayerValues::withValue(layer_, id, float(value)));
                        Q_EMIT layerEdited(layer_);
                    });
        }
    }
    connect(delete_, &QToolButton::clicked, this, &EffectLayerRow::deleteRequested);
    // Has to come after the lines are built, or the sliders and percentages would not start from
    // the layer's values.
    showLayer(layer);
}

void EffectLayerRow::showLayer(const MidiEffectLayer& layer) {
    layer_ = layer;
    // The const view keeps the loop from detaching the implicitly shared list.
    for (const Line& line : std::as_const(lines_)) {
        const float value = LayerValues::value(layer, line.parameterID);
        line.slider->showValue(value);
        line.percent->setText(EffectRowTexts::percentText(value));
    }
}

void EffectLayerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor stroke = StageStyle::softRed;
    stroke.setAlphaF(0.25f);
    painter.setBrush(StageStyle::white04);
    painter.setPen(QPen(stroke, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), layerCornerRadius,
                            layerCornerRadius);
}
