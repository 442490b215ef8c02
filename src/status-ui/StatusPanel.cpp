/*
 * Builds the status block once and then keeps it current by signals. Each signal leads to one of
 * three refresh methods, for the output state, the chips or the reset button, and each of these
 * reads its values afresh from the models instead of taking them from the signal. The panel
 * therefore keeps no copy of the state, and calling a refresh once too often does no harm. Only
 * the subtitle is pushed in from outside.
 */
#include "status-ui/StatusPanel.h"

#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "playback/VideoPlayerModel.h"
#include "status-ui/OutputMode.h"
#include "status-ui/StatusChips.h"
#include "ui/CapsuleView.h"
#include "ui/StageStyle.h"
#include "ui/StatusDot.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/WidgetOpacity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int chipSymbolSize = 8;

QFont semiboldCaption() {
    QFont font = StageStyle::captionFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

QString stateWord(OutputMode mode) {
    switch (mode) {
    case OutputMode::off:
        return QStringLiteral("OFF");
    case OutputMode::live:
        return QStringLiteral("LIVE");
    case OutputMode::syphonOnly:
        return QStringLiteral("SHARED");
    }
    return {};
}

// The capsule is the parent of both the symbol and the label, so deleting it in showChips()
// removes the whole chip.
CapsuleView* chip(const StatusChips::Chip& chip, QWidget* parent) {
    auto* capsule = new CapsuleView(7, 3, 4, parent);
    capsule->row()->addWidget(new SymbolView(chip.symbol, chipSymbolSize, chip.color, capsule));
    capsule->row()->addWidget(StageStyle::label(chip.text, semiboldCaption(), chip.color, capsule));
    return capsule;
}

} // namespace

StatusPanel::StatusPanel(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                         SyphonOutputManager& syphonManager, QWidget* parent)
    : QWidget(parent), videoModel_(videoModel), windowManager_(windowManager),
      syphonManager_(syphonManager) {
    auto* statusChip = new CapsuleView(8, 0, 6, this);
    dot_ = new StatusDot(statusChip);
    // Starts without text; showOutputState() fills it at the end of the constructor.
    stateLabel_ = StageStyle::label(QString(), semiboldCaption(), StageStyle::white35, statusChip);
    statusChip->row()->addWidget(dot_);
    statusChip->row()->addWidget(stateLabel_);

    resetButton_ = new QToolButton(this);
    resetButton_->setAutoRaise(true);
    SymbolIcon::apply(*resetButton_, QStringLiteral("arrow.counterclockwise"));
    resetButton_->setIconSize(QSize(10, 10));
    resetButton_->setToolTip(tr("Reset played state (Screen goes black)"));
    resetButton_->setStyleSheet(
        QStringLiteral("QToolButton { padding: 6px; border: none; border-radius: 11px; "
                       "background: %1; }")
            .arg(StageStyle::white10b.name(QColor::HexArgb)));
    resetOpacity_ = new WidgetOpacity(*resetButton_, 1.0);
    connect(resetButton_, &QToolButton::clicked, this, &StatusPanel::resetPlayedState);

    auto* statusLine = new QHBoxLayout;
    statusLine->setSpacing(10);
    statusLine->addWidget(StageStyle::label(tr("Output status:"), StageStyle::captionFont(),
                                            StageStyle::secondaryText, this));
    statusLine->addWidget(statusChip);
    statusLine->addStretch();
    statusLine->addWidget(resetButton_);

    // A widget rather than a bare layout, so the whole line can be hidden at once and searched for
    // its labels.
    chipLine_ = new QWidget(this);
    chipRow_ = new QHBoxLayout(chipLine_);
    chipRow_->setContentsMargins(0, 0, 0, 0);
    chipRow_->setSpacing(6);

    subtitle_ =
        StageStyle::label(QString(), StageStyle::captionFont(), StageStyle::secondaryText, this);
    // Hidden until setSubtitle() gets a text, as a hidden widget takes no room in the layout.
    subtitle_->hide();

    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    lines->addLayout(statusLine);
    lines->addWidget(chipLine_);
    lines->addWidget(subtitle_);

    connect(&windowManager_, &OutputWindowManager::isOutputVisibleChanged, this,
            &StatusPanel::showOutputState);
    connect(&windowManager_, &OutputWindowManager::isSyphonOnlyChanged, this,
            &StatusPanel::showOutputState);
    // Several signals share showChips() because it rebuilds the row from all six inputs, whichever
    // of them changed.
    connect(&videoModel_.audio(), &AudioOutput::isMutedChanged, this, &StatusPanel::showChips);
    connect(&syphonManager_, &SyphonOutputManager::changed, this, &StatusPanel::showChips);
    connect(&syphonManager_, &SyphonOutputManager::hasSharingFailedChanged, this,
            &StatusPanel::showChips);
    connect(&videoModel_.settings(), &PlaybackSettings::globalStopNoteChanged, this,
            &StatusPanel::showChips);
    connect(&videoModel_.settings(), &PlaybackSettings::videoLatencyOffsetChanged, this,
            &StatusPanel::showChips);
    connect(&videoModel_.settings(), &PlaybackSettings::showFallbackAfterFirstPlayChanged, this,
            &StatusPanel::showResetButton);
    connect(&videoModel_.stage(), &StageState::hasPlayedAtLeastOnceChanged, this,
            &StatusPanel::showResetButton);
    // The signals report later changes only, so the state at construction has to be read here,
    // once all widgets exist.
    showOutputState();
    showChips();
    showResetButton();
}

void StatusPanel::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

QString StatusPanel::stateLabel() const {
    return stateLabel_->text();
}

double StatusPanel::resetButtonOpacity() const {
    return resetOpacity_->opacity();
}

QStringList StatusPanel::chipTexts() const {
    QStringList texts;
    // The search is recursive and so reaches the labels inside the capsules; symbol views are
    // passed over, which leaves only the words.
    for (const QLabel* label : chipLine_->findChildren<QLabel*>())
        if (!qobject_cast<const SymbolView*>(label))
            texts << label->text();
    return texts;
}

// Only the flag changes here; the button follows through hasPlayedAtLeastOnceChanged, which leads
// to showResetButton().
void StatusPanel::resetPlayedState() {
    videoModel_.stage().setHasPlayedAtLeastOnce(false);
}

void StatusPanel::showOutputState() {
    const bool isLive = windowManager_.isOutputVisible();
    const OutputMode mode = OutputModes::from(isLive, windowManager_.isSyphonOnly());
    const QColor color = OutputModes::color(mode);
    stateLabel_->setText(stateWord(mode));
    QPalette palette = stateLabel_->palette();
    palette.setColor(QPalette::WindowText, color);
    stateLabel_->setPalette(palette);
    // isLive means that the output is open, so the dot receives true for SHARED as well as for
    // LIVE; the colour tells them apart.
    dot_->setState(color, isLive);
}

void StatusPanel::showChips() {
    // takeAt() hands the item over to the caller, so both the widget and its item are deleted
    // here. The trailing stretch is an item without a widget, and deleting null does nothing.
    // Deleting at once, not later, keeps old chips out of chipTexts().
    while (QLayoutItem* item = chipRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PlaybackSettings& settings = videoModel_.settings();
    // The values are matched to the fields of Inputs by position; swapping two of the flags would
    // still compile and show wrong chips.
    const auto shown =
        StatusChips::chips({videoModel_.audio().isMuted(), syphonManager_.isEnabled(),
                            syphonManager_.hasClients(), settings.globalStopNote(),
                            settings.videoLatencyOffset(), syphonManager_.hasSharingFailed()});
    for (const auto& each : shown)
        chipRow_->addWidget(chip(each, chipLine_));
    // The loop above removed the old stretch along with the chips, so a new one is needed to keep
    // them to the left.
    chipRow_->addStretch();
    chipLine_->setVisible(!shown.empty());
}

// The setting decides whether the button is shown, the played state whether it can be clicked.
// With the setting on and nothing played, it is visible but disabled and fades to 0.3; the first
// play brings it back to 1.0, and a reset dims it again.
void StatusPanel::showResetButton() {
    const bool hasPlayed = videoModel_.stage().hasPlayedAtLeastOnce();
    resetButton_->setVisible(videoModel_.settings().showFallbackAfterFirstPlay());
    resetButton_->setEnabled(hasPlayed);
    resetOpacity_->animateTo(hasPlayed ? 1.0 : 0.3, StageStyle::smooth());
}
