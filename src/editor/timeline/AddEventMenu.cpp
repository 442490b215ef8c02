/*
 * Builds the whole menu once, in the constructor, from the model's presets and the effect
 * categories. Each action carries its own copy of the preset or effect ID and passes it to the
 * model's editing object when triggered.
 */
#include "editor/timeline/AddEventMenu.h"

#include "editor/model/SongEditorViewModel.h"
#include "render/EffectCategory.h"
#include "ui/SymbolIcon.h"

AddEventMenu::AddEventMenu(SongEditorViewModel& model, QWidget* parent)
    : QMenu(parent), model_(&model) {
    setObjectName(QStringLiteral("AddEventMenu"));
    if (!model.midiEffectPresets().isEmpty()) {
        addSection(QStringLiteral("PRESETS"));
        for (const MidiEffectPreset& preset : model.midiEffectPresets())
            addAction(SymbolIcon::icon(QStringLiteral("bolt.fill")), preset.name, this,
                      [this, preset] {
                          // The QPointer turns null once the model is destroyed, so an action
                          // triggered after that does nothing.
                          if (model_)
                              model_->editing().addEvents(preset);
                      });
    }
    for (const EffectCategory& category : EffectCategory::allCases()) {
        addSection(category.rawValue());
        for (const QString& effectID : category.effectIDs())
            addAction(EffectCategory::displayName(effectID), this, [this, effectID] {
                if (model_)
                    model_->editing().addEvent(effectID);
            });
    }
}
