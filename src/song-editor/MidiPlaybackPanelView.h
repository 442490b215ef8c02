#pragma once

#include "platform/NotificationCenter.h"
#include "song-editor/MidiLearn.h"

#include <QPointer>
#include <QWidget>

class MidiNoteField;
class SwitchButton;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SongEditorViewModel;
class StageCallout;
class WidgetOpacity;

// The content of the song editor's MIDI tab: the song's name, its trigger note, an optional stop
// note and whether it loops, and where its picture comes from. The fields edit the model's copies
// directly (nothing reaches the song before the editor saves). Either note can be learned: its
// Learn button arms the learn and the next note received from the controller goes to that field,
// while the same note also reaches the trigger router as usual. A new panel starts disarmed.
class MidiPlaybackPanelView : public QWidget {
    Q_OBJECT

public:
    explicit MidiPlaybackPanelView(SongEditorViewModel& model, QWidget* parent = nullptr);

    const MidiLearn& learn() const { return learn_; }

    QLineEdit* nameField() const { return nameField_; }
    MidiNoteField* triggerField() const { return triggerField_; }
    QPushButton* triggerLearnButton() const { return triggerLearn_; }
    SwitchButton* stopNoteSwitch() const { return stopNoteSwitch_; }
    QWidget* stopRow() const { return stopRow_; }
    MidiNoteField* stopField() const { return stopField_; }
    QPushButton* stopLearnButton() const { return stopLearn_; }
    StageCallout* sameAsTriggerCallout() const { return sameAsTriggerCallout_; }
    SwitchButton* loopSwitch() const { return loopSwitch_; }

private:
    QWidget* buildHeader();
    QWidget* buildFields();
    QWidget* captioned(const QString& caption, QWidget* control);
    QWidget* noteRow(MidiNoteField* field, QPushButton* learn);
    QPushButton* learnButton(const QString& toolTip);
    void connectControls();
    void observeModel();
    void toggleLearn(MidiLearn::Target target);
    void takeNote(const QVariantMap& userInfo);
    void showName();
    void showNotes();
    void showLooping();
    void showLearn();
    void reveal(QWidget& widget, WidgetOpacity& opacity, bool isShown);

    QPointer<SongEditorViewModel> model_;
    MidiLearn learn_;
    QLineEdit* nameField_ = nullptr;
    MidiNoteField* triggerField_ = nullptr;
    QPushButton* triggerLearn_ = nullptr;
    SwitchButton* stopNoteSwitch_ = nullptr;
    QWidget* stopRow_ = nullptr;
    MidiNoteField* stopField_ = nullptr;
    QPushButton* stopLearn_ = nullptr;
    StageCallout* sameAsTriggerCallout_ = nullptr;
    SwitchButton* loopSwitch_ = nullptr;
    WidgetOpacity* stopRowOpacity_ = nullptr;
    WidgetOpacity* calloutOpacity_ = nullptr;
    NotificationCenter::Observer noteObserver_;
};
