/*
 * Keeps the selected preset and mode in step with the effect. Choices from the pickers are written
 * to the effect, and the effect's change signal comes back to effectValueChanged, which drops the
 * preset selection unless a preset is just being applied. Both selections change only through
 * their setters, which emit a signal even when the value is the same. The effect and the preset
 * manager are held by reference and must outlive this object.
 */
#include "effects-ui/CameraConfigRules.h"

#include "render/CameraPresetManager.h"

CameraConfigRules::CameraConfigRules(CameraOverlayEffect& effect, CameraPresetManager& presets,
                                     QObject* parent)
    : QObject(parent), effect_(effect), presetManager_(presets) {
    connect(&effect_, &VideoEffect::parameterValueChanged, this,
            &CameraConfigRules::effectValueChanged);
}

QList<CameraPreset> CameraConfigRules::presets() const {
    return CameraPreset::builtInPresets() + presetManager_.userPresets();
}

bool CameraConfigRules::canDeleteSelectedPreset() const {
    return selectedPresetID_ && presetManager_.isUserPreset(*selectedPresetID_);
}

// Goes through chooseMode, so it also writes the mode back to the effect and clears the preset
// selection.
void CameraConfigRules::takeModeFromEffect() {
    chooseMode(effect_.processingMode());
}

void CameraConfigRules::choosePreset(const std::optional<QUuid>& id) {
    if (!id)
        return;
    // An ID that matches no preset falls out of the loop and changes nothing.
    for (const CameraPreset& preset : presets()) {
        if (preset.id != *id)
            continue;
        // Applying a preset changes the very parameters that clear the selection, so the flag must
        // cover the apply and the mode change. A listener that answers selectedModeChanged with
        // chooseMode then only stores the mode.
        isApplyingPreset_ = true;
        effect_.applyPreset(preset);
        setSelectedMode(effect_.processingMode());
        isApplyingPreset_ = false;
        setSelectedPresetID(id);
        return;
    }
}

void CameraConfigRules::chooseMode(Mode mode) {
    setSelectedMode(mode);
    if (isApplyingPreset_)
        return;
    effect_.setProcessingMode(mode);
    setSelectedPresetID(std::nullopt);
}

void CameraConfigRules::deleteSelectedPreset() {
    if (!selectedPresetID_)
        return;
    // The ID is needed for the deletion, so the selection is cleared afterwards.
    presetManager_.deletePreset(*selectedPresetID_);
    setSelectedPresetID(std::nullopt);
}

bool CameraConfigRules::savePreset(const QString& name) {
    // Narrows the range from both ends without copying: for two spaces, "Warm", a space and a tab,
    // first becomes 2 and end 6, so four characters are saved. In a blank name the two meet. Other
    // white space, such as a line break, is kept.
    qsizetype first = 0, end = name.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < end && isBlank(name.at(first)))
        ++first;
    while (end > first && isBlank(name.at(end - 1)))
        --end;
    if (first == end)
        return false;
    presetManager_.addPreset(name.mid(first, end - first), effect_);
    return true;
}

// The modes share the same three parameters under different labels and in their own order; param1
// is "Color (Hue)" for the silhouette and "Key Hue" for the chroma key. Opacity is not listed, and
// raw has no rows.
QList<CameraConfigRules::Row> CameraConfigRules::rowsFor(Mode mode) {
    switch (mode) {
    case Mode::silhouette:
        return {{tr("Threshold"), thresholdParameter},
                {tr("Softness"), param2Parameter},
                {tr("Color (Hue)"), param1Parameter}};
    case Mode::edgeDetection:
        return {{tr("Sensitivity"), thresholdParameter},
                {tr("Thickness"), param2Parameter},
                {tr("Edge Color"), param1Parameter}};
    case Mode::chromaKey:
        return {{tr("Key Hue"), param1Parameter},
                {tr("Range"), param2Parameter},
                {tr("Tolerance"), thresholdParameter}};
    case Mode::raw:
        break;
    }
    return {};
}

void CameraConfigRules::effectValueChanged(int parameter) {
    // Changes of other parameters, such as the mirror, leave the preset selected.
    const bool clearsSelection = parameter == thresholdParameter || parameter == opacityParameter ||
                                 parameter == param1Parameter || parameter == param2Parameter;
    if (clearsSelection && !isApplyingPreset_)
        setSelectedPresetID(std::nullopt);
}

void CameraConfigRules::setSelectedPresetID(std::optional<QUuid> id) {
    selectedPresetID_ = id;
    Q_EMIT selectedPresetIDChanged();
}

void CameraConfigRules::setSelectedMode(Mode mode) {
    selectedMode_ = mode;
    Q_EMIT selectedModeChanged();
}
