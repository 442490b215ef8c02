/*
 * Ties three sliders, their value texts and the drawing to one envelope. The canvas holds the
 * editor's only copy: a slider movement takes it, replaces one field, shows the result through
 * showEnvelope and then emits it. Hosts use the same showEnvelope to fill the editor.
 */
#include "effects-ui/EnvelopeEditor.h"

#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EditorValueTexts.h"
#include "effects-ui/EnvelopeCanvas.h"
#include "ui/StageStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int canvasHeight = 60;
constexpr int envelopeLabelWidth = 52;
constexpr int envelopeValueWidth = 40;
// These are the sliders' upper ends in seconds; showEnvelope does not clamp to them, so the
// drawing and the texts receive longer times as they are.
constexpr double longestAttack = 2.0;
constexpr double longestRelease = 4.0;

QLabel* valueLabel(QWidget* parent) {
    auto* label =
        StageStyle::label({}, StageStyle::monospacedFont(11), StageStyle::secondaryText, parent);
    // The fixed width keeps the sliders from shifting when a text grows or shrinks.
    label->setFixedWidth(envelopeValueWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

EnvelopeEditor::EnvelopeEditor(QWidget* parent)
    : QWidget(parent), canvas_(new EnvelopeCanvas(this)),
      attack_(new ContinuousSlider(0, longestAttack, this)),
      sustain_(new ContinuousSlider(0, 1, this)),
      release_(new ContinuousSlider(0, longestRelease, this)), attackText_(valueLabel(this)),
      sustainText_(valueLabel(this)), releaseText_(valueLabel(this)) {
    canvas_->setFixedHeight(canvasHeight);
    auto* backing = new QWidget(this);
    backing->setObjectName(QStringLiteral("envelopeBacking"));
    // The name selector limits the style to the backing; a bare rule would pass on to the canvas
    // inside it.
    backing->setStyleSheet(QStringLiteral("#envelopeBacking { background: rgba(0, 0, 0, 77); "
                                          "border-radius: 6px; }"));
    auto* backingLayout = new QVBoxLayout(backing);
    backingLayout->setContentsMargins(0, 0, 0, 0);
    backingLayout->addWidget(canvas_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // Pairs each slider with the envelope field it edits, so that one handler serves all three.
    // The table ends with the constructor, which is why the handler copies the field pointer.
    const struct {
        QString label;
        ContinuousSlider* slider;
        QLabel* value;
        double EffectEnvelope::*field;
    } rows[] = {{tr("Attack"), attack_, attackText_, &EffectEnvelope::attack},
                {tr("Sustain"), sustain_, sustainText_, &EffectEnvelope::sustain},
                {tr("Release"), release_, releaseText_, &EffectEnvelope::release}};
    for (int row = 0; row < 3; ++row) {
        auto* label = StageStyle::label(rows[row].label, StageStyle::captionFont(),
                                        StageStyle::secondaryText, this);
        label->setFixedWidth(envelopeLabelWidth);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].slider, row, 1);
        grid->addWidget(rows[row].value, row, 2);
        // Only the moved field changes: the others keep their exact values.
        connect(rows[row].slider, &ContinuousSlider::realValueChanged, this,
                [this, field = rows[row].field](double value) {
                    // With attack 0.2, sustain 1 and release 0.5, moving sustain to 0.6 reports
                    // 0.2, 0.6 and 0.5.
                    EffectEnvelope envelope = canvas_->envelope();
                    envelope.*field = value;
                    // Shown before it is reported, so a listener that reads the editor finds the
                    // new envelope, and the next movement builds on it.
                    showEnvelope(envelope);
                    Q_EMIT envelopeEdited(envelope);
                });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(backing);
    layout->addLayout(grid);
}

void EnvelopeEditor::showEnvelope(const EffectEnvelope& envelope) {
    // The canvas comes first because it is the state that slider handlers start from.
    canvas_->setEnvelope(envelope);
    attack_->showValue(envelope.attack);
    sustain_->showValue(envelope.sustain);
    release_->showValue(envelope.release);
    attackText_->setText(EditorValueTexts::envelopeTimeText(envelope.attack));
    sustainText_->setText(EditorValueTexts::levelText(envelope.sustain));
    releaseText_->setText(EditorValueTexts::envelopeTimeText(envelope.release));
}
