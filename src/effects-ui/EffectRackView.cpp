/*
 * Stacks one section per category in a scroll area and passes driver state down to them. That
 * state has two sources: the manager announces changes to its MIDI-driven effects, while the
 * automated ones are set from outside and kept here. A change in either pushes both sets to the
 * sections. The camera overlay's row also gets a settings handler, which opens the camera sheet.
 */
#include "effects-ui/EffectRackView.h"

#include "effects-ui/CameraConfigView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRow.h"
#include "render/CameraOverlayEffect.h"
#include "render/EffectManager.h"
#include "sources/OverlayManager.h"

#include <QVBoxLayout>

namespace {
constexpr int rackInset = 8;
constexpr int sectionSpacing = 10;
} // namespace

EffectRackView::EffectRackView(EffectManager& manager, OverlayManager& overlayManager,
                               UserDefaults& store, const Clock& clock, QWidget* parent)
    : QScrollArea(parent), manager_(manager), overlayManager_(overlayManager), store_(store) {
    // Lets the content follow the viewport's width, which matters because the horizontal scroll
    // bar is switched off.
    setWidgetResizable(true);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An alpha of 77 out of 255 is about 30 percent black.
    setStyleSheet(QStringLiteral("EffectRackView { background: rgba(0, 0, 0, 77); "
                                 "border-radius: 6px; }"));
    auto* content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(rackInset, rackInset, rackInset, rackInset);
    layout->setSpacing(sectionSpacing);
    for (const EffectCategory& category : EffectCategory::allCases()) {
        auto* section = new EffectCategorySection(category, manager_, clock, content);
        layout->addWidget(section);
        sections_.append(section);
        for (const auto& [effectID, row] : section->rows())
            if (effectID == QLatin1StringView(CameraOverlayEffect::effectID))
                row->setSettingsHandler([this] { openCameraSheet(); });
    }
    layout->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    connect(&manager_, &EffectManager::midiActiveEffectIDsChanged, this,
            &EffectRackView::showDrivers);
    // The signal only tells of later changes, so effects already driven at this point need a first
    // push.
    showDrivers();
}

void EffectRackView::setAutomatedEffectIDs(const QSet<QString>& effectIDs) {
    automatedEffectIDs_ = effectIDs;
    showDrivers();
}

// Each call makes a new sheet on the heap, because open returns at once and the sheet must outlive
// this method; it deletes itself on closing. The capture is requested here and not when the rack
// is built.
void EffectRackView::openCameraSheet() {
    auto* sheet =
        new CameraConfigView(manager_.effect<CameraOverlayEffect>(), manager_.cameraPresetManager(),
                             overlayManager_.ensureCameraCapture(), store_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void EffectRackView::showDrivers() {
    for (EffectCategorySection* section : sections_)
        section->showDrivers(manager_.midiActiveEffectIDs(), automatedEffectIDs_);
}
