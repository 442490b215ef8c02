#pragma once

#include <QWidget>

class MidiManager;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QuickAddForm;
class SetlistEditor;
class SetlistMenus;
class StatusPill;
class TriggerRouter;

// The Quick Add card's content: the MIDI status line, then the Note field with its stepper and
// MIDI learn button, the Stop field, the Loop / One-shot switch and the Add menu (video files,
// the built-in generators and the performer's shaders, made anew whenever the shaders change).
// It shows and edits a QuickAddForm, which does the adding; the Add menu is offered while the
// setlist takes edits (SetlistEditor::takesEdits).
class QuickAddView : public QWidget {
    Q_OBJECT

public:
    QuickAddView(QuickAddForm& form, const SetlistEditor& editor, const SetlistMenus& menus,
                 MidiManager& midiManager, TriggerRouter& router, QWidget* parent = nullptr);

    StatusPill* statusPill() const { return pill_; }
    QLineEdit* noteField() const { return noteField_; }
    QLineEdit* stopField() const { return stopField_; }
    QToolButton* learnButton() const { return learn_; }
    QCheckBox* modeSwitch() const { return mode_; }
    QToolButton* addButton() const { return add_; }

private:
    void refreshStatus();
    void refreshForm();
    QWidget* noteColumn();
    QWidget* stopColumn();
    QWidget* modeColumn();
    void buildAddMenu();
    void refreshAddButton();

    QuickAddForm& form_;
    const SetlistEditor& editor_;
    const SetlistMenus& menus_;
    MidiManager& midiManager_;
    TriggerRouter& router_;
    StatusPill* pill_;
    QLineEdit* noteField_ = nullptr;
    QLineEdit* stopField_ = nullptr;
    QToolButton* learn_ = nullptr;
    QCheckBox* mode_ = nullptr;
    QToolButton* add_ = nullptr;
    QLabel* error_ = nullptr;
};
