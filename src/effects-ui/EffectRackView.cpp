#include "effects-ui/EffectRackView.h"

#include "effects-ui/CameraConfigView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRow.h"
#include "render/EffectManager.h"
#include "sources/OverlayManager.h"

#include <QVBoxLayout>

namespace {
constexpr int rackInset = 8;
constexpr int sectionSpacing = 10;
} // namespace

EffectRackView::EffectRackView(EffectManager& manager, const Clock& clock, QWidget* parent)
    : QScrollArea(parent), manager_(manager) {
    setWidgetResizable(true);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    }
    layout->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    connect(&manager_, &EffectManager::midiActiveEffectIDsChanged, this,
            &EffectRackView::showDrivers);
    showDrivers();
}

void EffectRackView::setAutomatedEffectIDs(const QSet<QString>& effectIDs) {
    automatedEffectIDs_ = effectIDs;
    showDrivers();
}

void EffectRackView::setCameraSheet(OverlayManagerLookup lookup, UserDefaults& store) {
    const auto openSheet = [this, lookup = std::move(lookup), &store] {
        const std::shared_ptr<OverlayManager> overlays = lookup();
        if (!overlays)
            return;
        auto* sheet = new CameraConfigView(manager_.camera(), manager_.cameraPresetManager(),
                                           overlays->ensureCameraCapture(), store, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    for (EffectCategorySection* section : sections_)
        for (const auto& [effectID, row] : section->rows())
            if (effectID == QStringLiteral("camera"))
                row->setSettingsHandler(openSheet);
}

void EffectRackView::showDrivers() {
    for (EffectCategorySection* section : sections_)
        section->showDrivers(manager_.midiActiveEffectIDs(), automatedEffectIDs_);
}
