#include "editor/SongEditorView.h"

#include "editor/EditorShortcuts.h"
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

SongEditorView::SongEditorView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), toolbar_(new SongEditorToolbar(model, this)),
      trackHeaders_(new TrackHeaderColumn(model, this)),
      canvas_(new TimelineCanvasView(model, this)) {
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
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, StageStyle::surfaceStroke);
    divider->setPalette(dividerPalette);
    timelineRow->addWidget(divider);
    timelineRow->addWidget(canvas_, 1);
    layout->addLayout(timelineRow, 1);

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
        connect(action, &QAction::triggered, this, [this, run = shortcut.run] {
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

void SongEditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StageStyle::paintBackground(painter, rect());
}
