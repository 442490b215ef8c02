#pragma once

#include "song-editor/inspector/KeyframeHandleDrag.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>

class SongEditorViewModel;
struct ParameterCurve;

// The editable graph of one parameter curve of one event: a dark panel with a value grid, the
// curve through its keyframes with the area under it, a handle per keyframe and the marks "1.0"
// and "0.0". It edits through the model only: a double click adds a keyframe where it lands, a
// click on a handle selects that keyframe, and a drag of a handle moves its keyframe with the
// pointer (one undo step for the whole drag). It is as wide as it is laid out and `height` high,
// and draws the curve as the model holds it now.
class CurveLaneView : public QWidget {
    Q_OBJECT

public:
    CurveLaneView(SongEditorViewModel& model, const QUuid& eventID, const QString& curveID,
                  double height, QWidget* parent = nullptr);
    ~CurveLaneView() override;

    const QString& curveID() const { return curveID_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const ParameterCurve* curve() const;
    bool isSelected(int index) const;
    void paintPanel(QPainter& painter) const;
    void paintCurve(QPainter& painter, const ParameterCurve& curve) const;
    void paintHandles(QPainter& painter, const ParameterCurve& curve) const;
    void paintValueMarks(QPainter& painter) const;

    QPointer<SongEditorViewModel> model_;
    QUuid eventID_;
    QString curveID_;
    std::unique_ptr<KeyframeHandleDrag> drag_;
};
