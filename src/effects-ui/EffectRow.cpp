/*
 * Binds a card to one effect in both directions. The checkbox and the reset button only write to
 * the effect; the card itself changes when the effect's signals arrive, so a switch made elsewhere
 * takes the same path as a click. A change of the switch runs through changeLook into showSwitch,
 * which rebuilds the parameter rows, while a changed value only refreshes the rows that exist.
 * Rows outlive switching off until the closing reveal reports that it is hidden.
 */
#include "effects-ui/EffectRow.h"

#include "effects-ui/EffectParameterRow.h"
#include "effects-ui/EffectRowTexts.h"
#include "render/VideoEffect.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/WidgetReveal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int rowInset = 10;

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}
} // namespace

EffectRow::EffectRow(std::shared_ptr<VideoEffect> effect, const Clock& clock, QWidget* parent)
    : HoverCard(parent), effect_(std::move(effect)), clock_(clock),
      toggle_(new QCheckBox(effect_->name(), this)),
      badge_(StageStyle::label({}, StageStyle::monospacedFont(9, QFont::Bold), StageStyle::softRed,
                               this)),
      reset_(new QToolButton(this)), parameters_(new QWidget(this)),
      parametersLayout_(new QVBoxLayout(parameters_)),
      resetReveal_(new WidgetReveal(*reset_, WidgetReveal::Motion::fade, false)),
      parametersReveal_(new WidgetReveal(*parameters_, WidgetReveal::Motion::fadeAndGrow, false)) {
    toggle_->setFont(StageStyle::headlineFont());
    badge_->setContentsMargins(5, 2, 5, 2);
    badge_->hide();
    reset_->setAutoRaise(true);
    reset_->setToolTip(tr("Reset Parameters"));
    SymbolIcon::apply(*reset_, QStringLiteral("arrow.counterclockwise"));
    parametersLayout_->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->addWidget(toggle_);
    header->addWidget(badge_);
    header->addStretch(1);
    header->addWidget(reset_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(rowInset, rowInset, rowInset, rowInset);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(parameters_);

    connect(toggle_, &QCheckBox::toggled, this, [this](bool isOn) { effect_->setIsOn(isOn); });
    connect(reset_, &QToolButton::clicked, this, [this] { effect_->reset(); });
    // The effect has already switched when this runs, so look() gives the new look. The transition
    // still starts from the old one because HoverCard keeps the look it last showed.
    connect(effect_.get(), &VideoEffect::isOnChanged, this,
            [this] { changeLook(true, [this] { showSwitch(); }); });
    connect(effect_.get(), &VideoEffect::parameterValueChanged, this,
            &EffectRow::refreshParameters);
    // The lines go once they closed, unless the effect came on again meanwhile.
    connect(parametersReveal_, &WidgetReveal::hidden, this, [this] {
        if (!effect_->isOn())
            qDeleteAll(parameterRows());
    });
    // The first look has to be set here: in HoverCard's constructor look() is still pure virtual.
    // It also needs the toggle and both reveals, so it stays after their creation.
    changeLook(false, [this] { showSwitch(); });
}

void EffectRow::setSettingsHandler(std::function<void()> openSettings) {
    if (!settings_) {
        settings_ = new QToolButton(this);
        settings_->setAutoRaise(true);
        settings_->setToolTip(tr("Settings"));
        SymbolIcon::apply(*settings_, QStringLiteral("gearshape"));
        // Relies on the header being the first item of the card's outer layout; putting anything
        // above it would break this cast.
        auto* header = static_cast<QHBoxLayout*>(layout()->itemAt(0)->layout());
        header->insertWidget(header->indexOf(reset_), settings_);
    }
    // Drops every earlier receiver of the click, so a second call replaces the handler instead of
    // running both.
    disconnect(settings_, &QToolButton::clicked, nullptr, nullptr);
    connect(settings_, &QToolButton::clicked, this, std::move(openSettings));
}

void EffectRow::setDrivers(bool isMidiActive, bool isAutomated) {
    const QString text = EffectRowTexts::badgeText(isMidiActive, isAutomated);
    const QColor color = EffectRowTexts::badgeColor(isMidiActive);
    badge_->setText(text);
    // HexArgb keeps the alpha in the colour's name; plain name() would drop it and make the
    // badge's background opaque.
    badge_->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 6px;")
            .arg(color.name(QColor::HexArgb), withAlpha(color, 0.3).name(QColor::HexArgb)));
    badge_->setVisible(!text.isEmpty());
}

QList<EffectParameterRow*> EffectRow::parameterRows() const {
    // Asks the widget tree instead of keeping a list, so a deleted row drops out by itself and no
    // stale pointer can remain.
    return parameters_->findChildren<EffectParameterRow*>(Qt::FindDirectChildrenOnly);
}

CardLook EffectRow::look() const {
    return CardLook::effectRow(effect_->isOn(), isHovered());
}

void EffectRow::lookShown() {
    // Runs at each step of a transition, which is how the name's colour eases together with the
    // card.
    QPalette palette = toggle_->palette();
    palette.setColor(QPalette::WindowText, shownLook().title);
    toggle_->setPalette(palette);
}

// Switching on builds the lines anew from the effect's current parameters and opens them;
// switching off closes them.
void EffectRow::showSwitch() {
    const bool isOn = effect_->isOn();
    {
        // Without the blocker setChecked would emit toggled and send the state straight back to
        // the effect.
        const QSignalBlocker blocker(toggle_);
        toggle_->setChecked(isOn);
    }
    if (isOn) {
        // Rows may be left from a closing that has not finished, when the effect goes off and
        // quickly on again; without this they would stand beside the new ones.
        qDeleteAll(parameterRows());
        for (const EffectParameter& parameter : effect_->parameters())
            parametersLayout_->addWidget(new EffectParameterRow(parameter, clock_, parameters_));
    }
    resetReveal_->setShown(isOn, StageStyle::quick());
    parametersReveal_->setShown(isOn, StageStyle::quick());
}

void EffectRow::refreshParameters() {
    // Updates the rows in place and never rebuilds them; with the effect off and its rows gone the
    // loop does nothing.
    for (EffectParameterRow* row : parameterRows())
        row->refresh();
}
