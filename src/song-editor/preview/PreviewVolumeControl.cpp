/*
 * Both controls write only to the transport's volume, and its previewVolumeChanged signal brings
 * the result back to showVolume(). The speaker and the slider therefore agree whichever of them,
 * or other code, made the change.
 */
#include "song-editor/preview/PreviewVolumeControl.h"

#include "song-editor/SongEditorToolbarRules.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

PreviewVolumeControl::PreviewVolumeControl(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), speaker_(new QToolButton(this)),
      slider_(new QSlider(Qt::Horizontal, this)) {
    speaker_->setAutoRaise(true);
    speaker_->setIconSize(QSize(12, 12));
    slider_->setRange(0, sliderSteps);
    slider_->setFixedWidth(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(speaker_);
    layout->addWidget(slider_);
    connect(speaker_, &QToolButton::clicked, &model, [&model] {
        model.transport().setPreviewVolume(
            SongEditorToolbarRules::volumeAfterMuteClick(model.transport().previewVolume()));
    });
    // The slider counts in whole steps, so position 35 of 100 sets the volume to 0.35.
    connect(slider_, &QSlider::valueChanged, &model, [&model](int value) {
        model.transport().setPreviewVolume(double(value) / sliderSteps);
    });
    connect(&model.transport(), &PreviewTransport::previewVolumeChanged, this,
            &PreviewVolumeControl::showVolume);
    showVolume();
}

void PreviewVolumeControl::showVolume() {
    const double volume = model_->transport().previewVolume();
    SymbolIcon::apply(*speaker_, SongEditorToolbarRules::volumeSymbol(volume));
    // Without the blocker setValue() would report back through valueChanged and overwrite the
    // volume with its rounded step: 0.704 would become 0.7.
    const QSignalBlocker quiet(slider_);
    // Rounded and not truncated, since 0.29 * 100 falls just under 29 in floating point and would
    // show as 28.
    slider_->setValue(int(std::lround(volume * sliderSteps)));
}
