#include "effects-ui/EffectRow.h"

#include "effects-ui/EffectParameterRow.h"
#include "effects-ui/EffectRowTexts.h"
#include "render/VideoEffect.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int rowInset = 10;
constexpr qreal rowCornerRadius = 6;

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}
} // namespace

EffectRow::EffectRow(std::shared_ptr<VideoEffect> effect, const Clock& clock, QWidget* parent)
    : QWidget(parent), effect_(std::move(effect)), clock_(clock),
      toggle_(new QCheckBox(effect_->name(), this)),
      badge_(StageStyle::label({}, StageStyle::monospacedFont(9, QFont::Bold), StageStyle::softRed,
                               this)),
      reset_(new QToolButton(this)), parameters_(new QWidget(this)),
      parametersLayout_(new QVBoxLayout(parameters_)) {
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
    connect(effect_.get(), &VideoEffect::isOnChanged, this, &EffectRow::showSwitch);
    connect(effect_.get(), &VideoEffect::parameterValueChanged, this,
            &EffectRow::refreshParameters);
    showSwitch();
}

void EffectRow::setSettingsHandler(std::function<void()> openSettings) {
    if (!settings_) {
        settings_ = new QToolButton(this);
        settings_->setAutoRaise(true);
        settings_->setToolTip(tr("Settings"));
        SymbolIcon::apply(*settings_, QStringLiteral("gearshape"));
        auto* header = static_cast<QHBoxLayout*>(layout()->itemAt(0)->layout());
        header->insertWidget(header->indexOf(reset_), settings_);
    }
    disconnect(settings_, &QToolButton::clicked, nullptr, nullptr);
    connect(settings_, &QToolButton::clicked, this, std::move(openSettings));
}

void EffectRow::setDrivers(bool isMidiActive, bool isAutomated) {
    const QString text = EffectRowTexts::badgeText(isMidiActive, isAutomated);
    const QColor color = EffectRowTexts::badgeColor(isMidiActive);
    badge_->setText(text);
    badge_->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 6px;")
            .arg(color.name(QColor::HexArgb), withAlpha(color, 0.3).name(QColor::HexArgb)));
    badge_->setVisible(!text.isEmpty());
}

QList<EffectParameterRow*> EffectRow::parameterRows() const {
    return parameters_->findChildren<EffectParameterRow*>(Qt::FindDirectChildrenOnly);
}

// Lines exist only while the effect is on: switching it on builds them anew from the effect's
// current parameters, switching it off removes them.
void EffectRow::showSwitch() {
    const bool isOn = effect_->isOn();
    {
        const QSignalBlocker blocker(toggle_);
        toggle_->setChecked(isOn);
    }
    toggle_->setStyleSheet(isOn ? QStringLiteral("color: white;") : QString());
    reset_->setVisible(isOn);
    qDeleteAll(parameterRows());
    if (isOn) {
        for (const EffectParameter& parameter : effect_->parameters())
            parametersLayout_->addWidget(new EffectParameterRow(parameter, clock_, parameters_));
    }
    parameters_->setVisible(isOn);
    update();
}

void EffectRow::refreshParameters() {
    for (EffectParameterRow* row : parameterRows())
        row->refresh();
}

void EffectRow::paintEvent(QPaintEvent*) {
    const bool isOn = effect_->isOn();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::transparent;
    if (isOn)
        fill = withAlpha(StageStyle::accent, 0.1);
    else if (isHovered_)
        fill = StageStyle::white07;
    painter.setBrush(fill);
    painter.setPen(QPen(isOn ? withAlpha(StageStyle::accent, 0.3) : StageStyle::white08, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rowCornerRadius,
                            rowCornerRadius);
}

void EffectRow::enterEvent(QEnterEvent*) {
    isHovered_ = true;
    update();
}

void EffectRow::leaveEvent(QEvent*) {
    isHovered_ = false;
    update();
}
