#pragma once

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class AdaptiveGrid;
class EffectManager;
class MappingChipView;
class MappingRowView;
class MidiEffectEngine;
class MidiEffectManagerController;
class PresetEditorSheet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The panel that ties MIDI notes to MIDI effect presets: the list of mappings (one row each),
// the presets as chips with "New Preset", and the add row (a note, a preset, "Add" and the
// count), and the preset editor sheet while a preset is open. Its rules are the controller's; the
// panel only shows them and hands on what the performer does.
class MidiEffectManagerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipMinimumWidth = 128;

    MidiEffectManagerView(MidiEffectEngine& engine, EffectManager& effectManager,
                          QWidget* parent = nullptr);
    ~MidiEffectManagerView() override;

    MidiEffectManagerController& controller() const { return *controller_; }

    QLabel* learnBadge() const { return learnBadge_; }
    QWidget* emptyState() const { return emptyState_; }
    QList<MappingRowView*> mappingRows() const;
    QList<MappingChipView*> presetChips() const;
    QToolButton* newPresetButton() const { return newPreset_; }
    QLineEdit* noteField() const { return noteField_; }
    QComboBox* presetPicker() const { return picker_; }
    QLabel* noPresetsLabel() const { return noPresets_; }
    QPushButton* addButton() const { return add_; }
    QLabel* countLabel() const { return count_; }
    // The preset editor while it is open.
    PresetEditorSheet* presetEditor() const;

private:
    QWidget* header();
    QWidget* presetsBlock(QWidget* parent);
    QWidget* addBlock();
    void showMappings();
    void showPresets();
    void showAddRow();
    void showLearn();
    void showEditor();

    EffectManager& effectManager_;
    std::unique_ptr<MidiEffectManagerController> controller_;
    QLabel* learnBadge_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QHash<QUuid, MappingRowView*> rows_;
    AdaptiveGrid* chipGrid_ = nullptr;
    QHash<QUuid, MappingChipView*> chips_;
    QToolButton* newPreset_ = nullptr;
    QLineEdit* noteField_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLabel* noPresets_ = nullptr;
    QPushButton* add_ = nullptr;
    QLabel* count_ = nullptr;
    QPointer<PresetEditorSheet> editor_;
};
