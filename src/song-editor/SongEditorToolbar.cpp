/*
 * Lays out the choreography controls and wires them in both directions. A control's action calls
 * the part of the model it concerns, and the model's change signals run the show methods, which
 * read the current values back into the widgets; the play and follow buttons therefore change
 * their look after the model does, not at the click. Construction goes in a fixed order: widgets,
 * layout, actions, observers, then one pass of the show methods for the starting values. The
 * optional volume control has to exist before the layout is built.
 */
#include "song-editor/SongEditorToolbar.h"

#include "song-editor/DividerLine.h"
#include "song-editor/GridModePicker.h"
#include "song-editor/SongEditorToolbarRules.h"
#include "song-editor/TempoControls.h"
#include "song-editor/model/EditorTime.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/preview/EditorPreview.h"
#include "song-editor/preview/PreviewVolumeControl.h"
#include "song-editor/timeline/AddEventMenu.h"
#include "song-editor/timeline/TimelineScale.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int timeLabelWidth = 72;
constexpr int zoomSliderWidth = 120;

QToolButton* symbolButton(const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    SymbolIcon::apply(*button, symbol);
    return button;
}

QLabel* zoomSymbol(const QString& symbol, QWidget* parent) {
    return new SymbolView(symbol, 12, QColor(), parent);
}

QWidget* divider(QWidget* parent) {
    QWidget* line = verticalDividerLine(parent);
    line->setFixedHeight(20);
    return line;
}

} // namespace

SongEditorToolbar::SongEditorToolbar(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model),
      addEventButton_(symbolButton(QStringLiteral("plus.rectangle"), this)),
      deleteButton_(symbolButton(QStringLiteral("trash"), this)),
      rewindButton_(symbolButton(QStringLiteral("backward.end.fill"), this)),
      playButton_(symbolButton(QStringLiteral("play.fill"), this)),
      followButton_(symbolButton(QStringLiteral("lock.fill"), this)),
      timeLabel_(StageStyle::label({}, StageStyle::monospacedFont(12, QFont::Medium),
                                   StageStyle::secondaryText, this)),
      fitButton_(symbolButton(QStringLiteral("arrow.left.and.right.square"), this)),
      zoomSlider_(new QSlider(Qt::Horizontal, this)),
      tempoControls_(new TempoControls(model, this)),
      snapCheckBox_(new QCheckBox(QStringLiteral("Snap"), this)),
      gridModePicker_(new GridModePicker(model, this)),
      revertButton_(new QPushButton(QStringLiteral("Revert"), this)),
      saveButton_(new QPushButton(QStringLiteral("Save"), this)) {
    setObjectName(QStringLiteral("SongEditorToolbar"));
    addEventButton_->setText(QStringLiteral("Add Event"));
    addEventButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addEventButton_->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the menu is given the button as its parent and is
    // deleted with it.
    addEventButton_->setMenu(
        new AddEventMenu(model, AddEventMenu::CameraLooks::none, addEventButton_));
    deleteButton_->setToolTip(QStringLiteral("Delete selected event"));
    fitButton_->setToolTip(QStringLiteral("Fit entire song in view"));
    timeLabel_->setFixedWidth(timeLabelWidth);
    timeLabel_->setAlignment(Qt::AlignCenter);
    // QSlider holds whole numbers, so the zoom limits are converted to int and a drag can choose
    // whole zoom levels only.
    zoomSlider_->setRange(int(TimelineScale::minimumZoom), int(TimelineScale::maximumZoom));
    zoomSlider_->setFixedWidth(zoomSliderWidth);
    snapCheckBox_->setFont(StageStyle::systemFont(11));
    // The volume belongs to the preview's player, which only a video song has.
    if (model.transport().preview().player())
        volumeControl_ = new PreviewVolumeControl(model, this);
    saveButton_->setDefault(true);
    buildLayout();
    connectActions();
    observeModel();
    showSelection();
    showTransport();
    showTime();
    showZoom();
    showSnapping();
    showUnsavedChanges();
}

void SongEditorToolbar::buildLayout() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(addEventButton_);
    layout->addWidget(deleteButton_);
    layout->addWidget(divider(this));
    layout->addWidget(rewindButton_);
    layout->addWidget(playButton_);
    layout->addWidget(followButton_);
    layout->addWidget(timeLabel_);
    // volumeControl_ stays null for a song whose preview has no player, and its divider is left
    // out too so that two dividers don't stand side by side.
    if (volumeControl_) {
        layout->addWidget(divider(this));
        layout->addWidget(volumeControl_);
    }
    layout->addWidget(divider(this));
    layout->addWidget(fitButton_);
    layout->addWidget(zoomSymbol(QStringLiteral("minus.magnifyingglass"), this));
    layout->addWidget(zoomSlider_);
    layout->addWidget(zoomSymbol(QStringLiteral("plus.magnifyingglass"), this));
    layout->addWidget(divider(this));
    layout->addWidget(tempoControls_);
    layout->addWidget(snapCheckBox_);
    layout->addWidget(divider(this));
    layout->addWidget(gridModePicker_);
    layout->addStretch(1);
    layout->addWidget(revertButton_);
    layout->addWidget(saveButton_);
}

// The lambdas capture a plain pointer to the model. The model is also the context object of those
// connections, so Qt drops them when it is destroyed and the pointer is not used after that.
void SongEditorToolbar::connectActions() {
    SongEditorViewModel* model = model_;
    connect(deleteButton_, &QToolButton::clicked, model,
            [model] { model->editing().deleteSelectedEvent(); });
    // The playhead position, which showTime displays, and the seek are separate calls on the
    // transport; both get 0 so that the two agree.
    connect(rewindButton_, &QToolButton::clicked, model, [model] {
        model->transport().setPlayheadPosition(0);
        model->transport().seek(0);
    });
    // Asks the transport at the moment of the click rather than relying on the button's symbol,
    // which changes only once isPlayingChanged has reached showTransport.
    connect(playButton_, &QToolButton::clicked, model, [model] {
        if (model->transport().isPlaying())
            model->transport().stopPreview();
        else
            model->transport().startPreview();
    });
    connect(followButton_, &QToolButton::clicked, model, [model] {
        model->viewport().setIsFollowPlayhead(!model->viewport().isFollowPlayhead());
    });
    // Works out a zoom from the song's duration and the canvas width. When fitZoom returns none,
    // the present zoom is kept. The result is not clamped here, so it may lie beyond the slider's
    // range.
    connect(fitButton_, &QToolButton::clicked, model, [model] {
        if (const auto zoom = TimelineScale::fitZoom(model->media().songDuration(),
                                                     model->viewport().timelineCanvasWidth()))
            model->viewport().setZoomLevel(*zoom);
    });
    // valueChanged fires for setValue as well as for a drag, which is why showZoom has to block
    // the slider's signals.
    connect(zoomSlider_, &QSlider::valueChanged, model,
            [model](int zoom) { model->viewport().setZoomLevel(zoom); });
    // clicked, unlike toggled, is not raised by setChecked, so showSnapping can update the box
    // without writing back to the model.
    connect(snapCheckBox_, &QCheckBox::clicked, &model->tempo(), &TempoGrid::setIsSnapToGrid);
    connect(revertButton_, &QPushButton::clicked, model, &SongEditorViewModel::revert);
    connect(saveButton_, &QPushButton::clicked, model, &SongEditorViewModel::save);
}

// Some show methods answer to two signals because they read two sources: showTransport draws both
// the play and the follow button, and showUnsavedChanges follows the choreography as well as the
// MIDI settings.
void SongEditorToolbar::observeModel() {
    SongEditorViewModel* model = model_;
    connect(&model->selection(), &EditorSelection::selectedEventIDChanged, this,
            &SongEditorToolbar::showSelection);
    connect(&model->transport(), &PreviewTransport::isPlayingChanged, this,
            &SongEditorToolbar::showTransport);
    connect(&model->viewport(), &TimelineViewport::isFollowPlayheadChanged, this,
            &SongEditorToolbar::showTransport);
    connect(&model->transport(), &PreviewTransport::playheadPositionChanged, this,
            &SongEditorToolbar::showTime);
    connect(&model->viewport(), &TimelineViewport::zoomLevelChanged, this,
            &SongEditorToolbar::showZoom);
    connect(&model->tempo(), &TempoGrid::isSnapToGridChanged, this,
            &SongEditorToolbar::showSnapping);
    // The tempo matters to the snap box because it is enabled only while there is a BPM.
    connect(&model->tempo(), &TempoGrid::bpmChanged, this, &SongEditorToolbar::showSnapping);
    connect(&model->document(), &ChoreographyDocument::isChoreographyDirtyChanged, this,
            &SongEditorToolbar::showUnsavedChanges);
    connect(&model->midiSettings(), &MidiSettingsEdit::hasMetadataChangesChanged, this,
            &SongEditorToolbar::showUnsavedChanges);
}

void SongEditorToolbar::showSelection() {
    deleteButton_->setEnabled(model_->selection().selectedEventID().has_value());
}

void SongEditorToolbar::showTransport() {
    SymbolIcon::apply(*playButton_,
                      SongEditorToolbarRules::playSymbol(model_->transport().isPlaying()));
    const bool isFollowing = model_->viewport().isFollowPlayhead();
    SymbolIcon::apply(*followButton_, SongEditorToolbarRules::followSymbol(isFollowing));
    followButton_->setToolTip(SongEditorToolbarRules::followToolTip(isFollowing));
}

void SongEditorToolbar::showTime() {
    timeLabel_->setText(formatEditorTime(model_->transport().playheadPosition()));
}

void SongEditorToolbar::showZoom() {
    // The slider shows a zoom beyond its range (zoom to fit has no upper limit) at its end,
    // without writing the clamped value back.
    const QSignalBlocker quiet(zoomSlider_);
    // Clamps first, then rounds to the nearest whole number: a zoom of 42.6 within the limits puts
    // the slider at 43 while the model keeps 42.6. Converting to int without lround would cut it
    // to 42.
    zoomSlider_->setValue(
        int(std::lround(TimelineScale::clampZoom(model_->viewport().zoomLevel()))));
}

// The check mark and the enabled state are independent: without a BPM the box is greyed out but
// still shows the model's snap setting, which this method leaves as it is.
void SongEditorToolbar::showSnapping() {
    const bool hasBPM = model_->tempo().hasBPM();
    snapCheckBox_->setChecked(model_->tempo().isSnapToGrid());
    snapCheckBox_->setEnabled(hasBPM);
    snapCheckBox_->setToolTip(SongEditorToolbarRules::snapToolTip(hasBPM));
}

void SongEditorToolbar::showUnsavedChanges() {
    const bool hasChanges = model_->hasUnsavedChanges();
    revertButton_->setEnabled(hasChanges);
    saveButton_->setEnabled(hasChanges);
}

void SongEditorToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), StageStyle::surfaceFill);
}
