/*
 * Shows the idle image and the state of the wait for the first playback, and lets both be changed.
 * Data runs in a circle: a button or the switch changes the model, the model's change signal calls
 * showImage() or showWait(), and these read the models again and update the widgets. The two
 * methods therefore also follow changes made elsewhere. StageAppearanceRules supplies the words,
 * colours and visibility.
 */
#include "settings-ui/StageAppearanceTab.h"

#include "platform/FileDialogs.h"
#include "playback/PlaybackSettings.h"
#include "playback/StageState.h"
#include "settings-ui/SettingsBindings.h"
#include "settings-ui/SettingsLayout.h"
#include "settings-ui/StageAppearanceRules.h"
#include "ui/StageStyle.h"
#include "ui/SwitchButton.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qreal previewRadius = 12;
constexpr int placeholderSymbolSize = 26;

// The image fitted into the preview's box, keeping its proportions, on rounded corners with a
// hairline outline; without an image, the faint placeholder plate with the photo symbol.
QPixmap previewPicture(const QImage& image, QSize box) {
    QPixmap picture(box);
    // A new pixmap has undefined contents; the transparent fill keeps the corners outside the
    // plate and the bars beside a fitted image clear.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The one pixel outline is centred on its path, so the frame is moved in by half a pixel: for
    // a box 140 wide it runs from 0.5 to 139.5 and the line fills whole pixels.
    QRectF frame(QPointF(0.5, 0.5), QSizeF(box) - QSizeF(1, 1));
    if (!image.isNull()) {
        // A 1920 × 1080 image in the 140 × 92 box is limited by the width and becomes 140 × 78; it
        // then starts at x = 0 and y = (92 - 78) / 2 = 7. The division by 2.0 keeps the half pixel
        // of an odd difference.
        const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
        frame = QRectF(
            QPointF((box.width() - fitted.width()) / 2.0, (box.height() - fitted.height()) / 2.0),
            fitted);
    }
    QPainterPath plate;
    plate.addRoundedRect(frame, previewRadius, previewRadius);
    if (image.isNull()) {
        painter.fillPath(plate, StageStyle::surfaceFill);
        const QRect symbol(QPoint(0, 0), QSize(placeholderSymbolSize, placeholderSymbolSize));
        // Moves the symbol's centre onto the box's centre: for 140 × 92 that is from (12, 12) to
        // (69, 45), so the symbol starts at (57, 33).
        SymbolIcon::icon(QStringLiteral("photo"))
            .paint(&painter, symbol.translated(QRect(QPoint(), box).center() - symbol.center()));
    } else {
        painter.setClipPath(plate);
        painter.drawImage(frame, image);
        // The clip must end before the outline is drawn, or it would cut off the outer half of the
        // line.
        painter.setClipping(false);
    }
    painter.setPen(QPen(StageStyle::surfaceStroke, 1));
    painter.drawPath(plate);
    return picture;
}

} // namespace

StageAppearanceTab::StageAppearanceTab(StageState& stage, PlaybackSettings& settings,
                                       UserDefaults& defaults, FileDialogs& dialogs,
                                       QWidget* parent)
    : QScrollArea(parent), stage_(stage), settings_(settings), dialogs_(dialogs),
      choice_(stage, defaults), preview_(new QLabel), imageStatus_(new SymbolLabel),
      clear_(new QPushButton(tr("Clear Image"))), select_(new QPushButton(tr("Select Image…"))),
      waitSwitch_(new SwitchButton(tr("Show logo only after first playback"))),
      stateRow_(new QWidget), playState_(new SymbolLabel),
      reset_(new QPushButton(tr("Reset State"))) {
    QVBoxLayout* content = SettingsLayout::card(SettingsLayout::scrollingColumn(this, 14),
                                                tr("Fallback / Idle Image"), 12);
    QHBoxLayout* imageRow = SettingsLayout::row(content, 12);
    imageRow->setAlignment(Qt::AlignTop);
    preview_->setFixedSize(previewSize);
    imageRow->addWidget(preview_, 0, Qt::AlignTop);
    auto* status = new QVBoxLayout;
    status->setSpacing(8);
    status->addWidget(imageStatus_);
    status->addWidget(clear_, 0, Qt::AlignLeft);
    status->addStretch();
    select_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 5px; padding: 4px 12px; }")
            .arg(StageStyle::accent.name()));
    status->addWidget(select_, 0, Qt::AlignLeft);
    imageRow->addLayout(status, 1);
    content->addWidget(SettingsLayout::divider());
    content->addWidget(waitSwitch_);
    auto* stateLine = new QHBoxLayout(stateRow_);
    stateLine->setContentsMargins(0, 0, 0, 0);
    stateLine->setSpacing(10);
    auto* title = SettingsLayout::secondaryLabel(tr("Current State:"));
    title->setFont(StageStyle::captionFont());
    stateLine->addWidget(title);
    stateLine->addWidget(playState_);
    stateLine->addStretch();
    stateLine->addWidget(reset_);
    content->addWidget(stateRow_);

    // The click handlers update no widget themselves; the preview and the state row follow through
    // the change signals connected further down.
    connect(select_, &QAbstractButton::clicked, this, &StageAppearanceTab::selectImage);
    connect(clear_, &QAbstractButton::clicked, this, [this] { choice_.clear(); });
    // The stage is the context object, so the connection ends when either the stage or the button
    // is destroyed.
    connect(reset_, &QAbstractButton::clicked, &stage_,
            [this] { stage_.setHasPlayedAtLeastOnce(false); });
    SettingsBindings::bindSwitch(waitSwitch_, settings_,
                                 &PlaybackSettings::showFallbackAfterFirstPlay,
                                 &PlaybackSettings::setShowFallbackAfterFirstPlay,
                                 &PlaybackSettings::showFallbackAfterFirstPlayChanged);
    connect(&stage_, &StageState::fallbackImageChanged, this, &StageAppearanceTab::showImage);
    connect(&stage_, &StageState::hasPlayedAtLeastOnceChanged, this, &StageAppearanceTab::showWait);
    connect(&settings_, &PlaybackSettings::showFallbackAfterFirstPlayChanged, this,
            &StageAppearanceTab::showWait);
    // The signals report only later changes, so the first state has to be read here, once the
    // widgets are in place.
    showImage();
    showWait();
}

void StageAppearanceTab::selectImage() {
    // Without a chosen file the result is empty and the current image stays.
    if (const auto file =
            dialogs_.chooseFileToOpen({tr("Images (*.png *.jpg *.jpeg *.tif *.tiff)")}))
        choice_.select(*file);
}

void StageAppearanceTab::showImage() {
    const bool hasImage = !stage_.fallbackImage().isNull();
    // The picture is drawn at the label's fixed size, so the layout does not move when an image of
    // other proportions is chosen.
    preview_->setPixmap(previewPicture(stage_.fallbackImage(), previewSize));
    const StageAppearanceRules::Status status = StageAppearanceRules::imageStatus(hasImage);
    imageStatus_->show(status.symbol, status.text, status.color);
    clear_->setVisible(StageAppearanceRules::showsClearButton(hasImage));
}

// Serves the signals of both the stage and the settings, and so reads both each time. The state
// and the button are updated even while the row is hidden, so they are right when the switch
// brings it back.
void StageAppearanceTab::showWait() {
    stateRow_->setVisible(
        StageAppearanceRules::showsStateRow(settings_.showFallbackAfterFirstPlay()));
    const bool hasPlayed = stage_.hasPlayedAtLeastOnce();
    const StageAppearanceRules::Status state = StageAppearanceRules::playState(hasPlayed);
    playState_->show(state.symbol, state.text, state.color);
    reset_->setVisible(StageAppearanceRules::showsResetButton(hasPlayed));
}
