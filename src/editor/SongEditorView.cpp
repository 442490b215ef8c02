/*
 * Builds the editor's widgets and keeps the preview column and the shortcuts in step with the
 * model. Dragging the divider changes previewWidth_, and frameThePreviewColumn turns that and the
 * model's visibility flag into the panel's fixed width, at once or through the animation. Whether
 * the column shows at all depends separately on the model having a texture source. A change of tab
 * switches the shortcut actions on or off.
 */
#include "editor/SongEditorView.h"

#include "editor/ChoreographyPreviewPanel.h"
#include "editor/EditorShortcuts.h"
#include "editor/PreviewDivider.h"
#include "editor/PreviewPaneWidth.h"
#include "editor/SongEditorToolbar.h"
#include "editor/SongEditorViewModel.h"
#include "editor/TimelineCanvasView.h"
#include "editor/TrackHeaderColumn.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

SongEditorView::SongEditorView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), toolbar_(new SongEditorToolbar(model, this)),
      trackHeaders_(new TrackHeaderColumn(model, this)),
      canvas_(new TimelineCanvasView(model, this)), previewDivider_(new PreviewDivider(this)),
      previewPanel_(new ChoreographyPreviewPanel(model, nullptr, this)),
      previewWidthAnimation_(new QVariantAnimation(this)), previewWidth_(PreviewPaneWidth::initial),
      previewWidthAtDragStart_(PreviewPaneWidth::initial) {
    setObjectName(QStringLiteral("SongEditorView"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    auto* timelineRow = new QHBoxLayout;
    timelineRow->setSpacing(0);
    timelineRow->addWidget(trackHeaders_);
    auto* divider = new QWidget(this);
    divider->setFixedWidth(1);
    // A plain child widget fills itself with its palette's Window colour only when this is on.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, StageStyle::surfaceStroke);
    divider->setPalette(dividerPalette);
    timelineRow->addWidget(divider);
    timelineRow->addWidget(canvas_, 1);
    timelineRow->addWidget(previewDivider_);
    timelineRow->addWidget(previewPanel_);
    layout->addLayout(timelineRow, 1);

    const StageStyle::Animation smooth = StageStyle::smooth();
    previewWidthAnimation_->setDuration(smooth.durationMs);
    previewWidthAnimation_->setEasingCurve(smooth.curve);
    connect(previewWidthAnimation_, &QVariantAnimation::valueChanged, previewPanel_,
            [this](const QVariant& width) { previewPanel_->setFixedWidth(width.toInt()); });
    connect(previewDivider_, &PreviewDivider::dragged, this, [this](double translation) {
        // The translation counts from the press, so it is applied to the width the drag began
        // with. Moves reported as 10 and then 15 mean 15 in all; applied to the running width they
        // would add up to 25. dragFinished makes the result the base for the next drag.
        previewWidth_ = PreviewPaneWidth::dragged(previewWidthAtDragStart_, translation);
        frameThePreviewColumn(false);
    });
    connect(previewDivider_, &PreviewDivider::dragFinished, this,
            [this] { previewWidthAtDragStart_ = previewWidth_; });
    connect(&model, &SongEditorViewModel::isVideoPreviewVisibleChanged, this,
            [this] { frameThePreviewColumn(true); });
    connect(&model, &SongEditorViewModel::previewTextureSourceChanged, this,
            &SongEditorView::showPreviewColumnWhileThereIsAPicture);
    // Sets the first width and visibility directly, because the signals connected above report
    // only later changes.
    frameThePreviewColumn(false);
    showPreviewColumnWhileThereIsAPicture();

    // The header column has no scroll bar of its own here; it follows the canvas's vertical one so
    // that headers stay beside their tracks.
    connect(canvas_->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, trackHeaders_,
            &TrackHeaderColumn::setVerticalOffset);
    addShortcuts();
    connect(&model, &SongEditorViewModel::selectedTabChanged, this,
            &SongEditorView::enableShortcuts);
    enableShortcuts();
}

void SongEditorView::addShortcuts() {
    for (const EditorShortcuts::Shortcut& shortcut : EditorShortcuts::all()) {
        auto* action = new QAction(shortcut.name, this);
        action->setShortcut(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // run is copied because the lambda outlives this loop, and model_ is checked because the
        // view may outlive the model.
        connect(action, &QAction::triggered, this, [this, run = shortcut.run] {
            if (model_)
                run(*model_);
        });
        // A QAction's shortcut works only once the action is added to a widget; with
        // WindowShortcut it then responds wherever the focus is in that window.
        addAction(action);
        shortcutActions_.append(action);
    }
}

void SongEditorView::enableShortcuts() {
    const QList<EditorShortcuts::Shortcut>& shortcuts = EditorShortcuts::all();
    // Action and shortcut are paired by index, which holds because addShortcuts appends one action
    // per entry in the same order. It must therefore have run first.
    for (qsizetype i = 0; i < shortcuts.size(); ++i)
        shortcutActions_[i]->setEnabled(
            EditorShortcuts::isActive(shortcuts[i], model_->selectedTab()));
}

void SongEditorView::showPreviewColumnWhileThereIsAPicture() {
    const bool hasPicture = model_->previewTextureSource() != nullptr;
    previewDivider_->setVisible(hasPicture);
    previewPanel_->setVisible(hasPicture);
}

// Opening or collapsing the column animates its width; a drag of the divider follows at once,
// and while collapsed it only changes the width the column will open to.
void SongEditorView::frameThePreviewColumn(bool animated) {
    const bool isOpen = model_->isVideoPreviewVisible();
    previewDivider_->setColumnOpen(isOpen);
    const int target = int(PreviewPaneWidth::framed(isOpen, previewWidth_));
    // A running animation would go on writing its own widths over the new one. The next starts
    // from the width reached so far: a collapse stopped at 150 opens again from 150.
    previewWidthAnimation_->stop();
    if (!animated || !isVisible()) {
        previewPanel_->setFixedWidth(target);
        return;
    }
    previewWidthAnimation_->setStartValue(previewPanel_->width());
    previewWidthAnimation_->setEndValue(target);
    previewWidthAnimation_->start();
}

void SongEditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StageStyle::paintBackground(painter, rect());
}
