#pragma once

#include "render/CameraOverlayEffect.h"
#include "render/CameraPreset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class CameraPresetManager;

// The rules of the camera sheet, without widgets: which preset and which processing mode the
// pickers show, the sliders each mode offers, the percentage texts and the preset name a save
// takes. Choosing a preset applies it and keeps it selected; moving the mode picker, or any
// change of the effect's threshold, opacity or two colour controls from wherever it comes,
// returns the preset picker to "Custom" (the apply of the chosen preset itself excepted).
// Main thread.
class CameraConfigRules : public QObject {
    Q_OBJECT

public:
    using Mode = CameraOverlayEffect::ProcessingMode;

    // Positions of the camera effect's parameters.
    static constexpr int thresholdParameter = 1;
    static constexpr int opacityParameter = 2;
    static constexpr int param1Parameter = 3;
    static constexpr int param2Parameter = 4;

    // One slider of the controls section: its label and the effect parameter's position.
    struct Row {
        QString label;
        int parameter;
        bool operator==(const Row&) const = default;
    };

    CameraConfigRules(CameraOverlayEffect& effect, CameraPresetManager& presets,
                      QObject* parent = nullptr);

    // The built-in presets, then the user's, as the preset picker lists them.
    QList<CameraPreset> presets() const;
    std::optional<QUuid> selectedPresetID() const { return selectedPresetID_; }
    Mode selectedMode() const { return selectedMode_; }
    // The delete button shows while a user preset is selected.
    bool canDeleteSelectedPreset() const;

    // Sets the mode picker from the effect, as when the sheet opens.
    void takeModeFromEffect();
    // A preset chosen in the picker (none: "Custom", which changes nothing).
    void choosePreset(const std::optional<QUuid>& id);
    // The mode picker moved.
    void chooseMode(Mode mode);
    void deleteSelectedPreset();
    // Saves the effect's values under the name without spaces and tabs at its ends; a name with
    // nothing else saves nothing. False when nothing was saved.
    bool savePreset(const QString& name);

    static QList<Row> rowsFor(Mode mode);

Q_SIGNALS:
    void selectedPresetIDChanged();
    void selectedModeChanged();

private:
    void effectValueChanged(int parameter);
    void setSelectedPresetID(std::optional<QUuid> id);
    void setSelectedMode(Mode mode);

    CameraOverlayEffect& effect_;
    CameraPresetManager& presetManager_;
    std::optional<QUuid> selectedPresetID_;
    Mode selectedMode_ = Mode::silhouette;
    bool isApplyingPreset_ = false;
};
