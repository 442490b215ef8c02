#pragma once

#include "effects-ui/CameraConfigRules.h"

#include <QDialog>

class CameraCapture;
class CameraPresetManager;
class CameraPreviewView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QInputDialog;
class QToolButton;
class QVBoxLayout;
class UserDefaults;

// The camera sheet, window-modal over the effect rack: which camera feeds the overlay, its live
// preview, the presets, the processing mode, the controls of that mode, the opacity and the
// mirror. Every control writes straight into the camera effect, so the output shows the change
// at once; the sheet keeps nothing of its own beyond what it shows. Closing it stops nothing.
// Main thread.
class CameraConfigView : public QDialog {
    Q_OBJECT

public:
    // The store holds the chosen camera.
    CameraConfigView(CameraOverlayEffect& effect, CameraPresetManager& presets,
                     CameraCapture& capture, UserDefaults& store, QWidget* parent = nullptr);

    const CameraConfigRules& rules() const { return rules_; }
    QComboBox* devicePicker() const { return devicePicker_; }
    QComboBox* presetPicker() const { return presetPicker_; }
    QToolButton* savePresetButton() const { return savePreset_; }
    QButtonGroup* modePicker() const { return modePicker_; }
    QCheckBox* mirrorSwitch() const { return mirror_; }
    // The slider lines of the controls section, top to bottom (the opacity line last).
    QList<QWidget*> controlRows() const;
    // The save alert while it is up, else null.
    QInputDialog* savePresetAlert() const { return saveAlert_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* deviceRow();
    QWidget* presetRow();
    QWidget* modeSection();
    void refreshOnAppear();
    void deviceChosen(int index);
    void showPresets();
    void showMode();
    void showControls();
    void showMirror();
    void askPresetName();
    QWidget* sliderRow(const QString& label, int parameter);

    CameraOverlayEffect& effect_;
    CameraPresetManager& presetManager_;
    CameraCapture& capture_;
    UserDefaults& store_;
    CameraConfigRules rules_;
    QComboBox* devicePicker_;
    QComboBox* presetPicker_;
    QToolButton* savePreset_;
    QToolButton* deletePreset_;
    QButtonGroup* modePicker_;
    QVBoxLayout* controlsLayout_;
    QWidget* controls_;
    QCheckBox* mirror_;
    CameraPreviewView* preview_;
    QInputDialog* saveAlert_ = nullptr;
    bool isRefreshing_ = false;
};
