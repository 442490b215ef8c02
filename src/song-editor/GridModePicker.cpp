/*
 * Builds one checkable button per grid mode and keeps the buttons in step with the model's tempo
 * grid. A click goes to the model, and the model's change signals come back to update the checked
 * segment and the availability. The same two update methods run once at construction to show the
 * starting state.
 */
#include "song-editor/GridModePicker.h"

#include "song-editor/SongEditorToolbarRules.h"
#include "song-editor/model/SongEditorViewModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

GridModePicker::GridModePicker(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), segments_(new QButtonGroup(this)) {
    setFixedWidth(pickerWidth);
    // The chosen segment has to stand out from the other in the dark style.
    setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid rgba(255, 255, 255, 31); padding: 3px 6px;"
                       " background: rgba(255, 255, 255, 15); }"
                       " QToolButton:checked { background: rgba(89, 138, 199, 150); }"
                       " QToolButton:disabled { color: rgba(255, 255, 255, 64); }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The segments follow the mode table, so their order and captions come from there.
    for (const GridMode mode : EnumRawValues<GridMode>::table.cases()) {
        auto* button = new QToolButton(this);
        button->setText(EnumRawValues<GridMode>::table.rawValue(mode));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The mode's integer value is the button's id; segment() looks it up and the click handler
        // casts it back.
        segments_->addButton(button, int(mode));
        layout->addWidget(button);
    }
    // idClicked follows a user's click but not setChecked, so showMode doesn't write the mode back
    // to the model.
    connect(segments_, &QButtonGroup::idClicked, &model,
            [&model](int mode) { model.tempo().setGridMode(GridMode(mode)); });
    connect(&model.tempo(), &TempoGrid::gridModeChanged, this, &GridModePicker::showMode);
    connect(&model.tempo(), &TempoGrid::bpmChanged, this, &GridModePicker::showAvailability);
    showMode();
    showAvailability();
}

QToolButton* GridModePicker::segment(GridMode mode) const {
    return qobject_cast<QToolButton*>(segments_->button(int(mode)));
}

void GridModePicker::showMode() {
    // A button group is exclusive by default, so checking this segment unchecks the other.
    segment(model_->tempo().gridMode())->setChecked(true);
}

void GridModePicker::showAvailability() {
    const bool hasBPM = model_->tempo().hasBPM();
    setEnabled(hasBPM);
    setToolTip(SongEditorToolbarRules::gridModeToolTip(hasBPM));
}
