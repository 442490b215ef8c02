#pragma once

#include "effects-ui/PresetBinding.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class ContinuousSlider;
class EffectLayerPickerSheet;
class EffectLayerRow;
class EffectManager;
class EnvelopeEditor;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The sheet in which the performer edits one MIDI effect preset: its name, its trigger mode and
// duration, its envelope and its effect layers. It keeps no copy: every change is written
// through the binding the moment it is made, so "Done" only closes it and there is no cancel.
class PresetEditorSheet : public QDialog {
    Q_OBJECT

public:
    PresetEditorSheet(PresetBinding preset, EffectManager& effectManager,
                      QWidget* parent = nullptr);

    // Shows the preset as the binding reads it now (after a change made elsewhere).
    void refresh();

    QLineEdit* nameField() const { return name_; }
    QToolButton* oneShotButton() const { return oneShot_; }
    QToolButton* toggleButton() const { return toggle_; }
    QWidget* durationColumn() const { return durationColumn_; }
    ContinuousSlider* durationSlider() const { return duration_; }
    QLabel* durationLabel() const { return durationText_; }
    EnvelopeEditor* envelopeEditor() const { return envelope_; }
    const QList<EffectLayerRow*>& layerRows() const { return layerRows_; }
    QLabel* noLayersLabel() const { return noLayers_; }
    QToolButton* addLayerButton() const { return addLayer_; }
    // The effect picker while it is open.
    EffectLayerPickerSheet* layerPicker() const;

private:
    QLayout* header();
    QWidget* playbackRow(QWidget* parent);
    QWidget* layerList(QWidget* parent);
    void showLayers(const QList<MidiEffectLayer>& layers);
    void openLayerPicker();
    void addLayer(const QString& effectID);
    void removeLayer(const QUuid& layerID);
    // Reads the preset, lets the change act on it and writes it back: one write.
    void edit(const std::function<void(MidiEffectPreset&)>& change);

    PresetBinding preset_;
    EffectManager& effectManager_;
    QLineEdit* name_ = nullptr;
    QToolButton* oneShot_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* durationColumn_ = nullptr;
    ContinuousSlider* duration_ = nullptr;
    QLabel* durationText_ = nullptr;
    QPushButton* done_ = nullptr;
    EnvelopeEditor* envelope_ = nullptr;
    QLabel* noLayers_ = nullptr;
    QWidget* layersBox_ = nullptr;
    QList<EffectLayerRow*> layerRows_;
    QToolButton* addLayer_ = nullptr;
    QPointer<EffectLayerPickerSheet> picker_;
    QVBoxLayout* contentLayout_ = nullptr;
};
