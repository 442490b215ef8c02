#pragma once

#include "effects-ui/HoverCard.h"

#include <functional>
#include <memory>

class Clock;
class EffectParameterRow;
class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class VideoEffect;
class WidgetReveal;

// One effect in the rack: a card with the effect's switch and name, a badge while MIDI or a
// choreography drives it, a reset button, and while the effect is on one slider line per
// parameter. It knows nothing of effect kinds: it works on any effect's switch and parameters.
// Switching the effect and the pointer coming or going change the card smoothly: its look and
// the name's colour ease, the reset button fades and the slider lines open or close.
class EffectRow : public HoverCard {
    Q_OBJECT

public:
    EffectRow(std::shared_ptr<VideoEffect> effect, const Clock& clock, QWidget* parent = nullptr);

    // Who drives the effect now; the badge follows.
    void setDrivers(bool isMidiActive, bool isAutomated);

    QCheckBox* toggle() const { return toggle_; }
    QLabel* badge() const { return badge_; }
    QToolButton* resetButton() const { return reset_; }
    // Shows a gear beside the reset button that opens the effect's settings.
    void setSettingsHandler(std::function<void()> openSettings);
    QToolButton* settingsButton() const { return settings_; }
    // The lines of the parameters; after the effect is switched off they stay until they closed.
    QList<EffectParameterRow*> parameterRows() const;
    const WidgetReveal& parametersReveal() const { return *parametersReveal_; }

protected:
    CardLook look() const override;
    void lookShown() override;

private:
    void showSwitch();
    void refreshParameters();

    std::shared_ptr<VideoEffect> effect_;
    const Clock& clock_;
    QCheckBox* toggle_;
    QLabel* badge_;
    QToolButton* reset_;
    QToolButton* settings_ = nullptr;
    QWidget* parameters_;
    QVBoxLayout* parametersLayout_;
    WidgetReveal* resetReveal_;
    WidgetReveal* parametersReveal_;
};
