#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class CameraLookSection;
class CameraPresetManager;
class QLabel;
class QScrollArea;
struct ChoreographyEvent;
class SongEditorViewModel;

// The lower pane of the Choreography tab: the selected event's effect (a dot in its category's
// colour and its name), its start, duration and end, buttons that give every curve of the event
// one of the ready-made shapes, the camera looks for a camera event, and the area that holds the
// event's curves. Without a selected event (or when the selected one is gone) it shows a hint.
// It keeps nothing of its own: it redraws from the model and its buttons call the model.
class PropertyInspectorView : public QWidget {
    Q_OBJECT

public:
    static constexpr int detailsWidth = 280;

    explicit PropertyInspectorView(SongEditorViewModel& model, QWidget* parent = nullptr);

    QWidget* emptyState() const { return emptyState_; }
    QWidget* eventContent() const { return eventContent_; }
    QLabel* categoryDot() const { return categoryDot_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* startLabel() const { return startLabel_; }
    QLabel* durationLabel() const { return durationLabel_; }
    QLabel* endLabel() const { return endLabel_; }
    CameraLookSection* cameraLook() const { return cameraLook_; }
    // Scrolls the event's curves while the details column stays put.
    QScrollArea* curveArea() const { return curveArea_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildEmptyState();
    QWidget* buildEventContent();
    QWidget* buildDetailsColumn();
    QWidget* timeField(const QString& title, QLabel*& value);
    QWidget* curvePresetSection();
    const ChoreographyEvent* shownEvent() const;
    void refresh();
    void showDetailsOf(const ChoreographyEvent& event);
    void showCurvesOf(const QUuid& eventID);
    void followPresetManager();

    QPointer<SongEditorViewModel> model_;
    QWidget* emptyState_;
    QLabel* categoryDot_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QLabel* durationLabel_ = nullptr;
    QLabel* endLabel_ = nullptr;
    CameraLookSection* cameraLook_ = nullptr;
    QScrollArea* curveArea_ = nullptr;
    QUuid curvesEventID_;
    QWidget* eventContent_;
    QPointer<CameraPresetManager> presetManager_;
    QMetaObject::Connection presetManagerConnection_;
};
