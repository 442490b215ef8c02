/*
 * Shows the selected event's details beside its curves, or a hint when there is none. The
 * constructor builds both states once and leaves them in the layout; refresh() then decides which
 * is visible and fills it. It runs on every choreography or selection change and, once a camera
 * event has shown, on preset changes too, so the curve editor and the preset list are replaced
 * only when they differ. Buttons look up the shown event at click time and call the model's
 * editing part, whose edits return here through refresh().
 */
#include "song-editor/inspector/PropertyInspectorView.h"

#include "render/CameraOverlayEffect.h"
#include "render/CameraPresetManager.h"
#include "render/EffectCategory.h"
#include "song-editor/DividerLine.h"
#include "song-editor/DotPixmap.h"
#include "song-editor/inspector/CameraLookSection.h"
#include "song-editor/inspector/InspectorTimes.h"
#include "song-editor/inspector/ParameterCurveEditorView.h"
#include "song-editor/inspector/SectionTitle.h"
#include "song-editor/model/AutomationPreset.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int inspectorPadding = 12;
constexpr int categoryDotSize = 8;

} // namespace

// eventContent_ is declared after the label, section and scroll area pointers because
// buildEventContent() fills them in: declared earlier, their null defaults would be applied
// afterwards and wipe them.
PropertyInspectorView::PropertyInspectorView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), emptyState_(buildEmptyState()),
      eventContent_(buildEventContent()) {
    setObjectName(QStringLiteral("PropertyInspectorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inspectorPadding, inspectorPadding, inspectorPadding,
                               inspectorPadding);
    layout->addWidget(emptyState_);
    layout->addWidget(eventContent_);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this,
            &PropertyInspectorView::refresh);
    connect(&model.selection(), &EditorSelection::selectedEventIDChanged, this,
            &PropertyInspectorView::refresh);
    // cameraLook_ already exists here, as the initialiser list built the event content. The preset
    // goes to whichever event is shown at that moment, and nowhere when there is none.
    connect(cameraLook_, &CameraLookSection::presetChosen, this,
            [this](const CameraPreset& preset) {
                if (const ChoreographyEvent* event = shownEvent())
                    model_->editing().applyCameraPreset(preset, event->id);
            });
    refresh();
}

QWidget* PropertyInspectorView::buildEmptyState() {
    auto* hint = new QWidget(this);
    auto* layout = new QVBoxLayout(hint);
    layout->setSpacing(8);
    // The equal stretches above and below keep the symbol and text in the middle, whatever the
    // height of the pane.
    layout->addStretch(1);
    layout->addWidget(new SymbolView(QStringLiteral("timeline.selection"), 24, QColor(), hint), 0,
                      Qt::AlignHCenter);
    auto* text = StageStyle::label(QStringLiteral("Select an event to edit its properties"),
                                   StageStyle::systemFont(12), StageStyle::tertiaryText, hint);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch(1);
    return hint;
}

QWidget* PropertyInspectorView::buildEventContent() {
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // A pane lower than the details scrolls them rather than squeezing their buttons.
    auto* details = new QScrollArea(content);
    details->setFrameShape(QFrame::NoFrame);
    details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details->setWidget(buildDetailsColumn());
    // The scroll bar's width is added so that the column keeps its full 280 when the bar appears,
    // as sideways scrolling is off.
    details->setFixedWidth(detailsWidth + details->verticalScrollBar()->sizeHint().width());
    details->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(details);
    row->addWidget(verticalDividerLine(content));
    curveArea_ = new QScrollArea(content);
    curveArea_->setWidgetResizable(true);
    curveArea_->setFrameShape(QFrame::NoFrame);
    curveArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The editor is stretched to the viewport's width, so the bar is kept on: the lanes do not
    // change width when the curves grow past the pane.
    curveArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    curveArea_->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(curveArea_, 1);
    return content;
}

QWidget* PropertyInspectorView::buildDetailsColumn() {
    auto* column = new QWidget(this);
    column->setFixedWidth(detailsWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    categoryDot_ = new QLabel(column);
    categoryDot_->setFixedSize(categoryDotSize, categoryDotSize);
    header->addWidget(categoryDot_);
    nameLabel_ = StageStyle::label({}, StageStyle::monospacedFont(13, QFont::Bold),
                                   StageStyle::primaryText, column);
    header->addWidget(nameLabel_, 1);
    layout->addLayout(header);

    auto* times = new QHBoxLayout;
    times->setSpacing(16);
    times->addWidget(timeField(QStringLiteral("Start"), startLabel_));
    times->addWidget(timeField(QStringLiteral("Duration"), durationLabel_));
    times->addWidget(timeField(QStringLiteral("End"), endLabel_));
    times->addStretch(1);
    layout->addLayout(times);

    layout->addWidget(curvePresetSection());
    cameraLook_ = new CameraLookSection(column);
    layout->addWidget(cameraLook_);
    return column;
}

// Returns the titled field and hands the empty value label back through the reference, so that
// showDetailsOf() can write the time into the member later.
QWidget* PropertyInspectorView::timeField(const QString& title, QLabel*& value) {
    auto* field = new QWidget(this);
    auto* layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(StageStyle::label(title, StageStyle::monospacedFont(9, QFont::Medium),
                                        StageStyle::tertiaryText, field));
    value = StageStyle::label({}, StageStyle::monospacedFont(12, QFont::Medium),
                              StageStyle::secondaryText, field);
    layout->addWidget(value);
    return field;
}

QWidget* PropertyInspectorView::curvePresetSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(sectionTitle(QStringLiteral("CURVE PRESETS"), section));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // The buttons come from the raw value table, so a preset added there gets its button without a
    // change here.
    for (const AutomationPreset preset : EnumRawValues<AutomationPreset>::table.cases()) {
        auto* button =
            new QPushButton(EnumRawValues<AutomationPreset>::table.rawValue(preset), section);
        button->setFont(StageStyle::systemFont(10));
        // The preset is captured by value, as the loop variable is gone by the time of a click;
        // the event is looked up then, so the button follows the selection.
        connect(button, &QPushButton::clicked, this, [this, preset] {
            if (const ChoreographyEvent* event = shownEvent())
                model_->editing().applyAutomationPreset(preset, event->id);
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return section;
}

// deleteSelectedEvent() writes the document before it clears the selection, so refresh() runs in
// between with an ID that no longer has an event. That counts as nothing selected.
const ChoreographyEvent* PropertyInspectorView::shownEvent() const {
    const std::optional<QUuid>& selected = model_->selection().selectedEventID();
    if (!selected)
        return nullptr;
    for (const ChoreographyEvent& event : model_->document().choreography().events)
        if (event.id == *selected)
            return &event;
    return nullptr;
}

void PropertyInspectorView::refresh() {
    const ChoreographyEvent* event = shownEvent();
    emptyState_->setVisible(!event);
    eventContent_->setVisible(event != nullptr);
    if (event)
        showDetailsOf(*event);
    // A null ID stands for no event and empties the curve area; at first curvesEventID_ is null
    // too, so nothing is done.
    showCurvesOf(event ? event->id : QUuid());
}

// The curve editor is made again only when another event shows: a lane keeps its widget while
// one of its handles is dragged, however often the choreography changes meanwhile.
void PropertyInspectorView::showCurvesOf(const QUuid& eventID) {
    if (eventID == curvesEventID_)
        return;
    curvesEventID_ = eventID;
    // takeWidget() hands ownership back, so the editor is deleted here; setWidget() itself deletes
    // the one it replaces.
    if (eventID.isNull())
        delete curveArea_->takeWidget();
    else
        curveArea_->setWidget(new ParameterCurveEditorView(*model_, eventID));
}

void PropertyInspectorView::showDetailsOf(const ChoreographyEvent& event) {
    categoryDot_->setPixmap(dotPixmap(EffectCategory::category(event.effectID).displayColor(),
                                      categoryDotSize, devicePixelRatioF()));
    nameLabel_->setText(EffectCategory::displayName(event.effectID));
    const InspectorTimes times = InspectorTimes::of(event.startTime, event.duration);
    startLabel_->setText(times.start);
    durationLabel_->setText(times.duration);
    endLabel_->setText(times.end);
    const bool isCamera = event.effectID == QLatin1StringView(CameraOverlayEffect::effectID);
    cameraLook_->setVisible(isCamera);
    // Other events skip the presets, which stay as they were while the section is hidden.
    if (isCamera)
        followPresetManager();
}

// The user's presets are read whenever the camera looks show; a change of the list elsewhere
// shows once the change is made (the manager announces it just before).
void PropertyInspectorView::followPresetManager() {
    CameraPresetManager* manager = model_->editing().cameraPresetManager();
    // The manager may be replaced or absent, so the connection is moved only when it differs;
    // connecting on every refresh would pile up further calls.
    if (manager != presetManager_) {
        disconnect(presetManagerConnection_);
        presetManager_ = manager;
        if (manager)
            presetManagerConnection_ =
                connect(manager, &CameraPresetManager::willChange, this,
                        &PropertyInspectorView::refresh, Qt::QueuedConnection);
    }
    const QList<CameraPreset> presets = manager ? manager->userPresets() : QList<CameraPreset>{};
    // refresh() runs on every edit, so an unchanged list is not handed over again.
    if (presets != cameraLook_->userPresets())
        cameraLook_->setUserPresets(presets);
}

// Fills the pane before its children paint; the scroll areas are transparent so that this colour
// shows behind them too.
void PropertyInspectorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), StageStyle::surfaceFill);
}
