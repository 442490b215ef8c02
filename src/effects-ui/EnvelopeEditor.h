#pragma once

#include "triggers/EffectEnvelope.h"

#include <QWidget>

class ContinuousSlider;
class EnvelopeCanvas;
class QLabel;

// The attack, sustain and release of a preset under a drawing of the envelope's shape. Every
// slider movement reports the changed envelope at once.
class EnvelopeEditor : public QWidget {
    Q_OBJECT

public:
    explicit EnvelopeEditor(QWidget* parent = nullptr);

    void showEnvelope(const EffectEnvelope& envelope);

    EnvelopeCanvas* canvas() const { return canvas_; }
    ContinuousSlider* attackSlider() const { return attack_; }
    ContinuousSlider* sustainSlider() const { return sustain_; }
    ContinuousSlider* releaseSlider() const { return release_; }
    QLabel* attackLabel() const { return attackText_; }
    QLabel* sustainLabel() const { return sustainText_; }
    QLabel* releaseLabel() const { return releaseText_; }

Q_SIGNALS:
    void envelopeEdited(const EffectEnvelope& envelope);

private:
    EnvelopeCanvas* canvas_;
    ContinuousSlider* attack_;
    ContinuousSlider* sustain_;
    ContinuousSlider* release_;
    QLabel* attackText_;
    QLabel* sustainText_;
    QLabel* releaseText_;
};
