/*
 * Builds its entries once, when the menu is made, from the model's presets and the effect
 * categories; only the camera looks are listed again at each opening of their submenu. Each entry
 * carries its own copy of the preset or effect ID and, when triggered, passes it to the model's
 * editing object. The model is held weakly and checked at that moment, so an entry does nothing
 * once the model is gone.
 */
#include "song-editor/timeline/AddEventMenu.h"

#include "render/CameraOverlayEffect.h"
#include "render/CameraPreset.h"
#include "render/CameraPresetManager.h"
#include "render/EffectCategory.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/SymbolIcon.h"

AddEventMenu::AddEventMenu(SongEditorViewModel& model, CameraLooks cameraLooks, QWidget* parent)
    : QMenu(parent), model_(&model) {
    setObjectName(QStringLiteral("AddEventMenu"));
    if (!model.midiEffectPresets().isEmpty()) {
        addSection(QStringLiteral("PRESETS"));
        // The preset is captured by value because the loop's reference doesn't last until the
        // click.
        for (const MidiEffectPreset& preset : model.midiEffectPresets())
            addAction(SymbolIcon::icon(QStringLiteral("bolt.fill")), preset.name, this,
                      [this, preset] {
                          if (model_)
                              model_->editing().addEvents(preset);
                      });
    }
    for (const EffectCategory& category : EffectCategory::allCases()) {
        addSection(category.rawValue());
        for (const QString& effectID : category.effectIDs()) {
            addAction(EffectCategory::displayName(effectID), this, [this, effectID] {
                if (model_)
                    model_->editing().addEvent(effectID);
            });
            // Checked right after the camera's own entry is added, which puts the submenu directly
            // below it.
            if (effectID == QLatin1StringView(CameraOverlayEffect::effectID) &&
                cameraLooks == CameraLooks::submenu)
                addCameraPresetsMenu();
        }
    }
}

void AddEventMenu::addCameraPresetsMenu() {
    cameraPresetsMenu_ = addMenu(QString::fromLatin1(cameraPresetsTitle));
    cameraPresetsMenu_->setObjectName(QStringLiteral("CameraPresetsMenu"));
    connect(cameraPresetsMenu_, &QMenu::aboutToShow, this, &AddEventMenu::listCameraPresets);
    // Filled at once as well, so the submenu has its entries before it is first opened.
    listCameraPresets();
}

void AddEventMenu::listCameraPresets() {
    // clear() also deletes the actions the submenu owns, and their connections with them, so
    // refilling doesn't list a look twice.
    cameraPresetsMenu_->clear();
    const auto addLook = [this](const CameraPreset& preset) {
        cameraPresetsMenu_->addAction(preset.name, this, [this, preset] {
            if (model_)
                model_->editing().addCameraEvent(preset);
        });
    };
    for (const CameraPreset& preset : CameraPreset::builtInPresets())
        addLook(preset);
    const CameraPresetManager* manager = model_ ? model_->editing().cameraPresetManager() : nullptr;
    // Leaving here keeps a separator from standing at the end with nothing below it.
    if (!manager || manager->userPresets().isEmpty())
        return;
    cameraPresetsMenu_->addSeparator();
    for (const CameraPreset& preset : manager->userPresets())
        addLook(preset);
}
