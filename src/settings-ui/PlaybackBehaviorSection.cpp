/*
 * Ties the playback card to PlaybackSettings, which owns the values. Switches are bound both ways,
 * the two duration fields are written when editing finishes, and the delay slider writes on each
 * move. Changes return through the settings' signals to showDurations() and showDelay(), which
 * must not write back: the first skips a focused field, the second blocks the slider's signals.
 * Durations are in milliseconds, while the video delay is stored in seconds and moved in steps of
 * 10 ms.
 */
#include "settings-ui/PlaybackBehaviorSection.h"

#include "playback/PlaybackSettings.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "settings-ui/SettingsNumbers.h"
#include "ui/StageCallout.h"
#include "ui/StageStyle.h"
#include "ui/StageTextFieldStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int crossfadeIndent = 24;

// Writes the field's duration when it reads as one and shows the stored duration again.
void commitDuration(QLineEdit* field, PlaybackSettings& settings,
                    double (PlaybackSettings::*get)() const,
                    void (PlaybackSettings::*set)(double)) {
    // "abc" changes nothing and the stored value returns; "-5" is read as 0 and stored as such.
    if (const auto milliseconds = SettingsNumbers::durationFromText(field->text()))
        (settings.*set)(*milliseconds);
    // Read after the setter, so the field shows what the settings actually hold. Setting it here
    // matters on Return, when the field keeps the focus and showDurations() passes it over.
    field->setText(SettingsNumbers::numberText((settings.*get)()));
}

} // namespace

PlaybackBehaviorSection::PlaybackBehaviorSection(PlaybackSettings& settings, QWidget* parent)
    : QGroupBox(tr("Playback Behavior"), parent), settings_(settings),
      autoArm_(new SwitchButton(tr("Auto-Arm next clip"))),
      confirmBlackout_(new SwitchButton(tr("Confirm Blackout"))),
      crossfade_(new SwitchButton(tr("Enable Crossfade Transitions"))), crossfadeRow_(new QWidget),
      delay_(new QSlider(Qt::Horizontal)), delayText_(new QLabel) {
    QVBoxLayout* content = SettingsLayout::cardContent(this);
    content->addWidget(autoArm_);
    content->addWidget(confirmBlackout_);
    content->addWidget(SettingsLayout::divider());
    content->addWidget(crossfade_);
    // The crossfade line gets a widget of its own so that it can be hidden as a whole; the stop
    // fade below stays visible and needs only a layout.
    auto* crossfadeLine = new QHBoxLayout(crossfadeRow_);
    crossfadeLine->setContentsMargins(crossfadeIndent, 0, 0, 0);
    crossfadeField_ = durationField(crossfadeLine, tr("Duration (ms):"), QStringLiteral("500"));
    content->addWidget(crossfadeRow_);
    content->addWidget(SettingsLayout::divider());
    stopFadeField_ = durationField(SettingsLayout::row(content, 6), tr("Stop Fade-Out (ms):"),
                                   QStringLiteral("200"));
    content->addWidget(new StageCallout(
        StageCallout::Kind::info,
        tr("Applies to MIDI Stop, Toggle and Blackout. Set to 0 for an instant cut.")));
    content->addWidget(SettingsLayout::divider());
    QHBoxLayout* delayRow = SettingsLayout::row(content, 6);
    delayRow->addWidget(SettingsLayout::secondaryLabel(tr("Video Delay:")));
    // The slider counts steps, not milliseconds: 1000 / 10 gives positions 0 to 100, so dragging
    // and the arrow keys land on multiples of 10 ms.
    delay_->setRange(0, delayMaximumMs / delayStepMs);
    delayRow->addWidget(delay_, 1);
    delayText_->setFont(StageStyle::monospacedFont(13));
    // A fixed width keeps the slider from changing length as the text grows from "0 ms" towards
    // "1000 ms".
    delayText_->setFixedWidth(55);
    delayText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    delayRow->addWidget(delayText_);
    // setAutoRaise() belongs to QToolButton, whereas the member is a plain QAbstractButton, hence
    // the local pointer.
    auto* reset = new QToolButton;
    reset->setAutoRaise(true);
    delayReset_ = reset;
    SymbolIcon::apply(*delayReset_, QStringLiteral("xmark.circle.fill"));
    delayReset_->setToolTip(tr("Reset to 0"));
    delayRow->addWidget(delayReset_);
    content->addWidget(new StageCallout(
        StageCallout::Kind::info,
        tr("Compensates for projector processing delay. Videos start at this offset. Use Tools > "
           "Projector Latency to measure. Does not affect live effects or generators.")));

    using Settings = PlaybackSettings;
    SettingsBindings::bindSwitch(autoArm_, settings_, &Settings::autoArmNext,
                                 &Settings::setAutoArmNext, &Settings::autoArmNextChanged);
    SettingsBindings::bindSwitch(confirmBlackout_, settings_, &Settings::confirmBlackout,
                                 &Settings::setConfirmBlackout, &Settings::confirmBlackoutChanged);
    SettingsBindings::bindSwitch(crossfade_, settings_, &Settings::isCrossfadeEnabled,
                                 &Settings::setIsCrossfadeEnabled,
                                 &Settings::isCrossfadeEnabledChanged);
    connect(crossfadeField_, &QLineEdit::editingFinished, &settings_, [this] {
        commitDuration(crossfadeField_, settings_, &Settings::crossfadeDuration,
                       &Settings::setCrossfadeDuration);
    });
    connect(stopFadeField_, &QLineEdit::editingFinished, &settings_, [this] {
        commitDuration(stopFadeField_, settings_, &Settings::stopFadeOutDuration,
                       &Settings::setStopFadeOutDuration);
    });
    // Position 12 is stored as 12 * 10 / 1000.0 = 0.12 seconds. valueChanged also fires when code
    // moves the slider, which is why showDelay() blocks it.
    connect(delay_, &QSlider::valueChanged, &settings_,
            [this](int steps) { settings_.setVideoLatencyOffset(steps * delayStepMs / 1000.0); });
    // Only the setting is reset; the slider, the text and this button follow through
    // videoLatencyOffsetChanged.
    connect(delayReset_, &QAbstractButton::clicked, &settings_,
            [this] { settings_.setVideoLatencyOffset(0); });
    // One slot serves all three signals, since it refreshes the row's visibility and both fields
    // together.
    for (auto signal : {&Settings::isCrossfadeEnabledChanged, &Settings::crossfadeDurationChanged,
                        &Settings::stopFadeOutDurationChanged})
        connect(&settings_, signal, this, &PlaybackBehaviorSection::showDurations);
    connect(&settings_, &Settings::videoLatencyOffsetChanged, this,
            &PlaybackBehaviorSection::showDelay);
    // The signals report later changes only, so the stored values are shown once here.
    showDurations();
    showDelay();
}

QLineEdit* PlaybackBehaviorSection::durationField(QBoxLayout* row, const QString& title,
                                                  const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    StageTextFieldStyle::apply(field, 80, Qt::AlignRight);
    row->addWidget(SettingsLayout::secondaryLabel(title));
    row->addWidget(field);
    row->addWidget(SettingsLayout::secondaryLabel(tr("ms")));
    // The stretch takes the spare width, keeping title, field and unit together at the left.
    row->addStretch();
    return field;
}

void PlaybackBehaviorSection::showDurations() {
    crossfadeRow_->setVisible(settings_.isCrossfadeEnabled());
    // A notification can arrive while the performer is typing; the focused field keeps its text
    // until commitDuration() runs.
    if (!crossfadeField_->hasFocus())
        crossfadeField_->setText(SettingsNumbers::numberText(settings_.crossfadeDuration()));
    if (!stopFadeField_->hasFocus())
        stopFadeField_->setText(SettingsNumbers::numberText(settings_.stopFadeOutDuration()));
}

void PlaybackBehaviorSection::showDelay() {
    const double seconds = settings_.videoLatencyOffset();
    {
        // The slider can hold less than the setting: 1.5 seconds gives 150, which it limits to
        // 100. Unblocked, that move would store 1 second in place of 1.5; the text below still
        // shows the real value.
        const QSignalBlocker quiet(delay_);
        // Rounding absorbs small floating-point errors that a plain cut could turn into one step
        // too few.
        delay_->setValue(int(std::lround(seconds * 1000 / delayStepMs)));
    }
    delayText_->setText(SettingsNumbers::videoDelayText(seconds));
    // With the delay at 0 there is nothing to reset, so the button disappears.
    delayReset_->setVisible(seconds > 0);
}
