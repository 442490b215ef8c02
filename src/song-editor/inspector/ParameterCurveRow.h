#pragma once

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

class CurveLaneView;
class QLabel;
class QToolButton;
class SongEditorViewModel;

// One curve in the curve editor: a header with the parameter's ID, its keyframe count, "Add
// Point" and, while one of its keyframes is selected and it has more than one, "Remove"; and
// the curve's lane under it. The buttons call the model; the row follows the model's curve and
// selection.
class ParameterCurveRow : public QWidget {
    Q_OBJECT

public:
    ParameterCurveRow(SongEditorViewModel& model, const QUuid& eventID, const QString& curveID,
                      double curveHeight, QWidget* parent = nullptr);

    const QString& curveID() const { return curveID_; }
    QLabel* countLabel() const { return countLabel_; }
    QToolButton* addPointButton() const { return addPointButton_; }
    QToolButton* removeButton() const { return removeButton_; }
    CurveLaneView* lane() const { return lane_; }

private:
    // The keyframe selected in this curve, if the selection is here.
    std::optional<int> selectedIndex() const;
    void refresh();
    void addPoint();
    void removeSelectedKeyframe();

    QPointer<SongEditorViewModel> model_;
    QUuid eventID_;
    QString curveID_;
    QLabel* countLabel_;
    QToolButton* addPointButton_;
    QToolButton* removeButton_;
    CurveLaneView* lane_;
};
