/*
 * Edits one mapping through a private copy. The constructor fills the controls from that copy and
 * connects them only afterwards; from then on a control changes its field in the copy, and write()
 * refreshes the value texts and sends the copy to AudioMappings. The effect note follows a
 * separate path: it listens to the effect's own on/off signal. The row holds a reference to the
 * mappings, which must outlive it, and shares ownership of the effect.
 */
#include "audio-reactive-ui/AudioMappingRow.h"

#include "audio-reactive-ui/AudioReactiveTexts.h"
#include "audio/AudioMappings.h"
#include "render/EffectManager.h"
#include "render/VideoEffect.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr AudioBand allBands[] = {AudioBand::bass, AudioBand::mid, AudioBand::high, AudioBand::rms};

// A slider position for a value of the range, and back.
int sliderPosition(float value, float low, float high) {
    // With the sensitivity range 0.1 to 3.0, a value of 1.0 gives 0.9 / 2.9 × 1000 = 310.3, so
    // position 310. The range must not be empty, since its width is the divisor.
    return qRound((value - low) / (high - low) * float(AudioMappingRow::sliderSteps));
}
// Position 0 gives the low end and 1000 the high end. Position 310 of the sensitivity range gives
// 0.1 + 2.9 × 0.31 = 0.999, so a round trip can shift a value by up to half a step.
float sliderValue(int position, float low, float high) {
    return low + (high - low) * float(position) / float(AudioMappingRow::sliderSteps);
}

QString textColor(const QColor& color) {
    return QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb));
}

} // namespace

AudioMappingRow::AudioMappingRow(const AudioMapping& mapping,
                                 const QList<AudioParameterChoice>& choices,
                                 AudioMappings& mappings, const EffectManager& effects,
                                 QWidget* parent)
    : QFrame(parent), mapping_(mapping), mappings_(mappings),
      name_(StageStyle::label(AudioParameterChoice::nameOf(mapping.parameterID, choices),
                              StageStyle::monospacedFont(10, QFont::DemiBold),
                              StageStyle::primaryText, this)),
      effect_(effects.effectWithID(AudioParameterChoice::effectOf(mapping.parameterID, choices))),
      effectOff_(StageStyle::label(AudioReactiveTexts::effectOffNote(),
                                   StageStyle::monospacedFont(9), StageStyle::orange, this)),
      bands_(new QButtonGroup(this)), remove_(new QToolButton(this)), sensitivity_(new QSlider),
      sensitivityText_(new QLabel), smoothing_(new QSlider), smoothingText_(new QLabel) {
    // The style sheet in showBand() selects the frame by this name, which keeps the border and
    // fill off the labels and buttons inside it; the two must match.
    setObjectName(QStringLiteral("audioMappingRow"));
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(8);
    firstLine->addWidget(name_, 1);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const AudioBand band : allBands) {
        auto* segment = new QToolButton(this);
        segment->setText(rawValue(band));
        segment->setCheckable(true);
        segment->setChecked(band == mapping.band);
        // Integer division: each segment is 42 pixels wide, the four together 168.
        segment->setFixedWidth(170 / 4);
        // The button's id is the band's enum value, which the idClicked handler casts back. The
        // group is exclusive by default, so choosing one band releases the other.
        bands_->addButton(segment, int(band));
        segments->addWidget(segment);
    }
    firstLine->addLayout(segments);
    SymbolIcon::apply(*remove_, QStringLiteral("xmark.circle.fill"));
    remove_->setAutoRaise(true);
    firstLine->addWidget(remove_);

    sensitivity_->setOrientation(Qt::Horizontal);
    smoothing_->setOrientation(Qt::Horizontal);
    for (QSlider* slider : {sensitivity_, smoothing_})
        slider->setRange(0, sliderSteps);
    // Set before the sliders are connected: otherwise building a row would write the rounded
    // slider values back into the list.
    sensitivity_->setValue(sliderPosition(mapping.sensitivity, AudioMapping::minimumSensitivity,
                                          AudioMapping::maximumSensitivity));
    smoothing_->setValue(sliderPosition(mapping.smoothing, 0, AudioMapping::maximumSmoothing));
    auto* secondLine = new QHBoxLayout;
    secondLine->setSpacing(12);
    secondLine->addWidget(
        sliderColumn(QStringLiteral("Sensitivity"), sensitivity_, sensitivityText_));
    secondLine->addWidget(sliderColumn(QStringLiteral("Smoothing"), smoothing_, smoothingText_));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    column->addLayout(firstLine);
    effectOff_->setWordWrap(true);
    column->addWidget(effectOff_);
    column->addLayout(secondLine);
    showValues();
    showBand();
    showEffectState();
    // The effect may outlive the row; with the row as receiver, the connection ends when the row
    // is deleted.
    if (effect_)
        connect(effect_.get(), &VideoEffect::isOnChanged, this, &AudioMappingRow::showEffectState);

    connect(bands_, &QButtonGroup::idClicked, this, [this](int band) {
        mapping_.band = AudioBand(band);
        showBand();
        write();
    });
    // Removing the mapping can make the panel discard this row while the click is still being
    // handled, so nothing may touch the row after this call.
    connect(remove_, &QToolButton::clicked, this, [this] { mappings_.removeMapping(mapping_.id); });
    connect(sensitivity_, &QSlider::valueChanged, this, [this](int position) {
        mapping_.sensitivity = sliderValue(position, AudioMapping::minimumSensitivity,
                                           AudioMapping::maximumSensitivity);
        write();
    });
    connect(smoothing_, &QSlider::valueChanged, this, [this](int position) {
        mapping_.smoothing = sliderValue(position, 0, AudioMapping::maximumSmoothing);
        write();
    });
}

// Puts the caption above the slider and its value. The slider and the value label are made without
// a parent and get this column as theirs through the layouts.
QWidget* AudioMappingRow::sliderColumn(const QString& caption, QSlider* slider, QLabel* value) {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(StageStyle::label(caption, StageStyle::monospacedFont(8, QFont::Medium),
                                        StageStyle::tertiaryText, column));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(slider, 1);
    value->setFont(StageStyle::monospacedFont(9));
    value->setStyleSheet(textColor(StageStyle::secondaryText));
    // A fixed width keeps the slider from changing length as the digits change.
    value->setFixedWidth(28);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    layout->addLayout(row);
    return column;
}

// A parameter without an effect shows no note, since there is nothing to switch on.
void AudioMappingRow::showEffectState() {
    effectOff_->setVisible(effect_ && !effect_->isOn());
}

// Asks for the note's own flag, so the answer is right even while the panel itself is not on
// screen; isVisible() would be false then.
bool AudioMappingRow::showsEffectOff() const {
    return !effectOff_->isHidden();
}

QString AudioMappingRow::name() const {
    return name_->text();
}

// Sends the whole record, not just the changed field; the id in it is left as it was, and the
// panel relies on that to keep this row.
void AudioMappingRow::write() {
    showValues();
    mappings_.updateMapping(mapping_);
}

void AudioMappingRow::showValues() {
    sensitivityText_->setText(AudioReactiveTexts::sensitivity(mapping_.sensitivity));
    smoothingText_->setText(AudioReactiveTexts::percent(mapping_.smoothing));
}

// Derives both colours from the band's colour, at 6 % for the fill and 15 % for the border, so it
// has to run again whenever the band changes.
void AudioMappingRow::showBand() {
    QColor fill = AudioReactiveTexts::bandColor(mapping_.band);
    fill.setAlphaF(0.06f);
    QColor stroke = AudioReactiveTexts::bandColor(mapping_.band);
    stroke.setAlphaF(0.15f);
    setStyleSheet(QStringLiteral("#audioMappingRow { background: %1; border: 1px solid %2; "
                                 "border-radius: 6px; }")
                      .arg(fill.name(QColor::HexArgb), stroke.name(QColor::HexArgb)));
}
