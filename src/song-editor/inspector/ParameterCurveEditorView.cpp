#include "song-editor/inspector/ParameterCurveEditorView.h"

#include "song-editor/ColorOpacity.h"
#include "song-editor/inspector/ParameterCurveRow.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor hintColor = withOpacity(Qt::white, 0.18);
} // namespace

ParameterCurveEditorView::ParameterCurveEditorView(SongEditorViewModel& model, const QUuid& eventID,
                                                   double curveHeight, QWidget* parent)
    : QWidget(parent), model_(&model), eventID_(eventID), curveHeight_(curveHeight),
      rowsLayout_(new QVBoxLayout),
      emptyLabel_(StageStyle::label(tr("No parameters for this effect"), StageStyle::systemFont(11),
                                    StageStyle::tertiaryText, this)),
      hintLabel_(
          StageStyle::label(tr("Double-click on a curve to add points · Drag points to reshape"),
                            StageStyle::systemFont(9), hintColor, this)) {
    setObjectName(QStringLiteral("ParameterCurveEditorView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    emptyLabel_->setContentsMargins(0, 8, 0, 0);
    hintLabel_->setContentsMargins(0, 4, 0, 0);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(8);
    column->addWidget(emptyLabel_);
    column->addLayout(rowsLayout_);
    column->addWidget(hintLabel_);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this,
            &ParameterCurveEditorView::rebuildWhenTheCurvesChange);
    rebuildWhenTheCurvesChange();
}

QStringList ParameterCurveEditorView::curveIDs() const {
    QStringList ids;
    if (const ChoreographyEvent* event = model_->document().findEvent(eventID_))
        for (const ParameterCurve& curve : event->parameterCurves)
            ids.append(curve.id);
    return ids;
}

void ParameterCurveEditorView::rebuildWhenTheCurvesChange() {
    const QStringList ids = curveIDs();
    if (!rows_.isEmpty() && ids == shownCurveIDs_)
        return;
    shownCurveIDs_ = ids;
    qDeleteAll(rows_);
    rows_.clear();
    for (const QString& id : ids) {
        auto* row = new ParameterCurveRow(*model_, eventID_, id, curveHeight_, this);
        rowsLayout_->addWidget(row);
        rows_.append(row);
    }
    emptyLabel_->setVisible(ids.isEmpty());
    hintLabel_->setVisible(!ids.isEmpty());
}
