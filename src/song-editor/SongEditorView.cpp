/*
 * Builds the editor's widgets once, then keeps them in step with the view model through signals.
 * The selected tab decides which page of the stack shows and which shortcuts are enabled. The
 * preview column has two separate conditions: a texture source decides whether it is there at all,
 * and the model's visibility flag decides between its full width and its collapsed width. Code
 * that changes that width goes through frameThePreviewColumn, so a drag and a running animation
 * cannot both set it.
 */
#include "song-editor/SongEditorView.h"

#include "song-editor/DividerLine.h"
#include "song-editor/EditorShortcuts.h"
#include "song-editor/MidiPlaybackPanelView.h"
#include "song-editor/SongDetailSidebar.h"
#include "song-editor/SongEditorToolbar.h"
#include "song-editor/inspector/PropertyInspectorView.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/preview/ChoreographyPreviewPanel.h"
#include "song-editor/preview/PreviewDivider.h"
#include "song-editor/preview/PreviewPaneWidth.h"
#include "song-editor/timeline/TimelineCanvasView.h"
#include "song-editor/timeline/TrackHeaderColumn.h"
#include "ui/ResizableSplitView.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

// The parts start as children of the view, and the layouts built below move them to the widgets
// they end up in. choreographyTab_ takes tabContent_ as its parent, so tabContent_ has to stay
// declared before it in the class.
SongEditorView::SongEditorView(SongEditorViewModel& model,
                               std::shared_ptr<OverlayCompositeProvider> overlays, QWidget* parent)
    : QWidget(parent), model_(&model), toolbar_(new SongEditorToolbar(model, this)),
      trackHeaders_(new TrackHeaderColumn(model, this)),
      canvas_(new TimelineCanvasView(model, this)), previewDivider_(new PreviewDivider(this)),
      previewPanel_(new ChoreographyPreviewPanel(model, std::move(overlays), this)),
      inspector_(new PropertyInspectorView(model, this)),
      sidebar_(new SongDetailSidebar(model, this)), tabContent_(new QStackedWidget(this)),
      choreographyTab_(new QWidget(tabContent_)),
      previewWidthAnimation_(new QVariantAnimation(this)), previewWidth_(PreviewPaneWidth::initial),
      previewWidthAtDragStart_(PreviewPaneWidth::initial) {
    setObjectName(QStringLiteral("SongEditorView"));
    // Lets the view take the keyboard focus by a click as well as by the Tab key.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar_);
    row->addWidget(verticalDividerLine(this));
    row->addWidget(tabContent_, 1);
    tabContent_->addWidget(choreographyTab_);
    layOutChoreographyTab();
    connect(&model, &SongEditorViewModel::selectedTabChanged, this,
            &SongEditorView::showSelectedTab);
    // Shows the tab that is already selected at construction. The choreography page has to be in
    // the stack by now, because this call may make it the current one.
    showSelectedTab();

    const StageStyle::Animation smooth = StageStyle::smooth();
    previewWidthAnimation_->setDuration(smooth.durationMs);
    previewWidthAnimation_->setEasingCurve(smooth.curve);
    connect(previewWidthAnimation_, &QVariantAnimation::valueChanged, previewPanel_,
            [this](const QVariant& width) { previewPanel_->setFixedWidth(width.toInt()); });
    // Each move is reckoned from the width at the start of the drag, not from the last width, so
    // the translation counts as the whole distance since then. Adding it to previewWidth_ instead
    // would count earlier movement again.
    connect(previewDivider_, &PreviewDivider::dragged, this, [this](double translation) {
        previewWidth_ = PreviewPaneWidth::dragged(previewWidthAtDragStart_, translation);
        frameThePreviewColumn(false);
    });
    // The width reached becomes the base of the next drag.
    connect(previewDivider_, &PreviewDivider::dragFinished, this,
            [this] { previewWidthAtDragStart_ = previewWidth_; });
    connect(&model, &SongEditorViewModel::isVideoPreviewVisibleChanged, this,
            [this] { frameThePreviewColumn(true); });
    connect(&model.transport(), &PreviewTransport::previewTextureSourceChanged, this,
            &SongEditorView::showPreviewColumnWhileThereIsAPicture);
    // The first framing is not animated, so the column starts at its proper width.
    frameThePreviewColumn(false);
    showPreviewColumnWhileThereIsAPicture();

    // The headers lie outside the canvas's scroll area, so they are told each vertical offset to
    // stay level with their tracks.
    connect(canvas_->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, trackHeaders_,
            &TrackHeaderColumn::setVerticalOffset);
    addShortcuts();
    connect(&model, &SongEditorViewModel::selectedTabChanged, this,
            &SongEditorView::enableShortcuts);
    // Has to follow addShortcuts, which fills the list of actions that this call indexes.
    enableShortcuts();
}

void SongEditorView::layOutChoreographyTab() {
    auto* layout = new QVBoxLayout(choreographyTab_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    auto* timeline = new QWidget(choreographyTab_);
    auto* timelineRow = new QHBoxLayout(timeline);
    timelineRow->setContentsMargins(0, 0, 0, 0);
    timelineRow->setSpacing(0);
    timelineRow->addWidget(trackHeaders_);
    timelineRow->addWidget(verticalDividerLine(timeline));
    // The canvas is the only part of the row with a stretch, so it gives up width when the preview
    // column grows and gets it back when the column shrinks.
    timelineRow->addWidget(canvas_, 1);
    timelineRow->addWidget(previewDivider_);
    timelineRow->addWidget(previewPanel_);
    // The split can only be made here, once the timeline row it holds exists; split_ is null until
    // then.
    split_ =
        new ResizableSplitView(initialInspectorRatio, minimumInspectorRatio, maximumInspectorRatio,
                               true, timeline, inspector_, choreographyTab_);
    // The ratio the split reports is handed straight back to it as its new ratio. The view keeps
    // no copy of its own.
    connect(split_, &ResizableSplitView::ratioChanged, split_, &ResizableSplitView::setRatio);
    layout->addWidget(split_, 1);
}

// The MIDI tab gets a new panel each time it is shown, so its learn starts disarmed; leaving
// the tab closes the panel. The choreography tab stays, with its split and preview width.
void SongEditorView::showSelectedTab() {
    const SongDetailTab tab = model_->selectedTab();
    if (tab == SongDetailTab::midiPlayback) {
        // A repeated call while the MIDI tab shows keeps the panel and what was set in it.
        if (!midiPanel_) {
            midiPanel_ = new MidiPlaybackPanelView(*model_, tabContent_);
            tabContent_->addWidget(midiPanel_);
        }
        tabContent_->setCurrentWidget(midiPanel_);
        return;
    }
    tabContent_->setCurrentWidget(choreographyTab_);
    // The other page is already current when the panel goes. Deleting the panel also takes it out
    // of the stack and turns midiPanel_ null; without a panel this does nothing.
    delete midiPanel_;
}

MidiPlaybackPanelView* SongEditorView::midiPanel() const {
    return midiPanel_;
}

// Makes one action for each entry of EditorShortcuts::all() and appends it in that order.
// enableShortcuts pairs the two lists by index, so no entry may be skipped here.
void SongEditorView::addShortcuts() {
    for (const EditorShortcuts::Shortcut& shortcut : EditorShortcuts::all()) {
        auto* action = new QAction(shortcut.name, this);
        action->setShortcut(shortcut.keys);
        // The keys work wherever the focus is in the window, not just in this view.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, run = shortcut.run] {
            // The model is not owned and may be gone before the view; the command is then dropped.
            if (model_)
                run(*model_);
        });
        addAction(action);
        shortcutActions_.append(action);
    }
}

void SongEditorView::enableShortcuts() {
    const QList<EditorShortcuts::Shortcut>& shortcuts = EditorShortcuts::all();
    for (qsizetype i = 0; i < shortcuts.size(); ++i)
        shortcutActions_[i]->setEnabled(
            EditorShortcuts::isActive(shortcuts[i], model_->selectedTab()));
}

void SongEditorView::showPreviewColumnWhileThereIsAPicture() {
    const bool hasPicture = model_->transport().previewTextureSource() != nullptr;
    previewDivider_->setVisible(hasPicture);
    previewPanel_->setVisible(hasPicture);
}

// Opening or collapsing the column animates its width; a drag of the divider follows at once,
// and while collapsed it only changes the width the column will open to.
void SongEditorView::frameThePreviewColumn(bool animated) {
    const bool isOpen = model_->isVideoPreviewVisible();
    previewDivider_->setColumnOpen(isOpen);
    const int target = int(PreviewPaneWidth::framed(isOpen, previewWidth_));
    // A running animation would otherwise go on setting widths and overwrite the one chosen here.
    previewWidthAnimation_->stop();
    // While the view is not on screen the width is set at once, as nobody would see it move.
    if (!animated || !isVisible()) {
        previewPanel_->setFixedWidth(target);
        return;
    }
    // Starts from the present width, so a change of mind halfway does not jump: a collapse stopped
    // at 150 and reopened to 280 runs from 150 to 280. Both ends are int, as QVariantAnimation
    // needs two values of the same type.
    previewWidthAnimation_->setStartValue(previewPanel_->width());
    previewWidthAnimation_->setEndValue(target);
    previewWidthAnimation_->start();
}

void SongEditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StageStyle::paintBackground(painter, rect());
}
