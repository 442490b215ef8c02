#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QWidget>

class ParameterCurveRow;
class QLabel;
class QVBoxLayout;
class SongEditorViewModel;

// Every parameter curve of one event, in stored order, each as a header over its curve lane,
// with a hint on editing under them; "No parameters for this effect" for an event without
// curves. The property inspector shows it for the selected event, with lanes 80 points high.
// Rows are made again only when the event's list of curves changes, so a lane being dragged
// stays the same widget through the drag.
class ParameterCurveEditorView : public QWidget {
    Q_OBJECT

public:
    static constexpr double defaultCurveHeight = 80;

    ParameterCurveEditorView(SongEditorViewModel& model, const QUuid& eventID,
                             double curveHeight = defaultCurveHeight, QWidget* parent = nullptr);

    const QList<ParameterCurveRow*>& rows() const { return rows_; }
    // "No parameters for this effect", shown only for an event without curves.
    QLabel* emptyLabel() const { return emptyLabel_; }

private:
    QStringList curveIDs() const;
    void rebuildWhenTheCurvesChange();

    QPointer<SongEditorViewModel> model_;
    QUuid eventID_;
    double curveHeight_;
    QVBoxLayout* rowsLayout_;
    QLabel* emptyLabel_;
    QLabel* hintLabel_;
    QList<ParameterCurveRow*> rows_;
    QStringList shownCurveIDs_;
};
