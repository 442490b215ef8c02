#pragma once

#include "effects-ui/PresetBinding.h"

#include <QDialog>

class ContinuousSlider;
class EffectManager;
class EnvelopeEditor;
class QLabel;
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
    QPushButton* doneButton() const { return done_; }
    EnvelopeEditor* envelopeEditor() const { return envelope_; }

private:
    QWidget* header();
    QWidget* playbackRow(QWidget* parent);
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
    QVBoxLayout* contentLayout_ = nullptr;
};
