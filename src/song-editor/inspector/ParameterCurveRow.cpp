/*
 * Builds one curve's header and lane and keeps the header in step with the model. Clicks go out as
 * calls to the model's editing part; the edit makes the document announce a change, which comes
 * back into refresh(). The curve is looked up by event and curve ID each time it is needed,
 * because pointers into the document last only until the next edit.
 */
#include "song-editor/inspector/ParameterCurveRow.h"

#include "song-editor/inspector/AddPointRule.h"
#include "song-editor/inspector/CurveLaneView.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A bezel-less button of a small symbol and a short text in one colour.
QToolButton* textSymbolButton(const QString& symbol, const QString& text, const QColor& color,
                              const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    SymbolIcon::apply(*button, symbol);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(10, 10));
    button->setFont(StageStyle::systemFont(9));
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    return button;
}

} // namespace

ParameterCurveRow::ParameterCurveRow(SongEditorViewModel& model, const QUuid& eventID,
                                     const QString& curveID, double curveHeight, QWidget* parent)
    : QWidget(parent), model_(&model), eventID_(eventID), curveID_(curveID),
      countLabel_(
          StageStyle::label({}, StageStyle::monospacedFont(9), StageStyle::tertiaryText, this)),
      addPointButton_(
          textSymbolButton(QStringLiteral("plus.circle"), tr("Add Point"), StageStyle::accent,
                           tr("Add a keyframe point (or double-click on curve)"), this)),
      removeButton_(textSymbolButton(QStringLiteral("minus.circle"), tr("Remove"),
                                     StageStyle::secondaryText, tr("Delete selected keyframe"),
                                     this)),
      lane_(new CurveLaneView(model, eventID, curveID, curveHeight, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->addWidget(StageStyle::label(curveID, StageStyle::monospacedFont(10, QFont::Medium),
                                        StageStyle::secondaryText, this));
    header->addWidget(countLabel_);
    header->addStretch(1);
    header->addWidget(addPointButton_);
    header->addWidget(removeButton_);
    column->addLayout(header);
    column->addWidget(lane_);

    connect(addPointButton_, &QToolButton::clicked, this, &ParameterCurveRow::addPoint);
    connect(removeButton_, &QToolButton::clicked, this, &ParameterCurveRow::removeSelectedKeyframe);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this,
            &ParameterCurveRow::refresh);
    // The curve and the index are announced separately, and Remove depends on both: choosing a
    // point in another curve must hide it here.
    for (auto signal :
         {&EditorSelection::selectedCurveIDChanged, &EditorSelection::selectedKeyframeIndexChanged})
        connect(&model.selection(), signal, this, &ParameterCurveRow::refresh);
    // The signals report later changes only, so the count and Remove are set once by hand.
    refresh();
}

// Compares curve IDs only, so it relies on eventID_ being the selected event, as it is in the
// property inspector.
std::optional<int> ParameterCurveRow::selectedIndex() const {
    if (model_->selection().selectedCurveID() != curveID_)
        return std::nullopt;
    return model_->selection().selectedKeyframeIndex();
}

void ParameterCurveRow::refresh() {
    const ParameterCurve* curve = model_->document().findCurve(eventID_, curveID_);
    // A curve that is gone counts as 0 points, which also hides Remove.
    const qsizetype count = curve ? curve->keyframes.size() : 0;
    countLabel_->setText(tr("%1 pts").arg(count));
    // With one keyframe left, Remove stays hidden even when that one is selected, matching
    // removeKeyframe(), which refuses to empty a curve.
    removeButton_->setVisible(selectedIndex().has_value() && count > 1);
}

void ParameterCurveRow::addPoint() {
    const ChoreographyEvent* event = model_->document().findEvent(eventID_);
    const ParameterCurve* curve = model_->document().findCurve(eventID_, curveID_);
    if (!event || !curve)
        return;
    // The point is worked out as a value before the edit, since event and curve are no longer
    // valid once addKeyframe() has written.
    const Keyframe added = AddPointRule::point(*curve, event->duration, selectedIndex());
    model_->editing().addKeyframe(eventID_, curveID_, added.position, added.value);
}

// The index is the one the row was last drawn with: the selection as it stands.
void ParameterCurveRow::removeSelectedKeyframe() {
    const std::optional<int> index = selectedIndex();
    if (!index)
        return;
    model_->editing().removeKeyframe(eventID_, curveID_, *index);
    // After a removal the old index would name the next keyframe: with 0, 1 and 2, removing 1
    // moves 2 into its place. Dropping the selection keeps a second click from deleting that one.
    model_->selection().setSelectedKeyframeIndex(std::nullopt);
}
