#pragma once

#include "triggers/EffectEnvelope.h"

#include <QWidget>

// A small drawing of an envelope's shape: the area under the curve filled in soft red, the
// curve stroked over it. It redraws whenever the envelope changes.
class EnvelopeCanvas : public QWidget {
    Q_OBJECT

public:
    explicit EnvelopeCanvas(QWidget* parent = nullptr);

    const EffectEnvelope& envelope() const { return envelope_; }
    void setEnvelope(const EffectEnvelope& envelope);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EffectEnvelope envelope_;
};
