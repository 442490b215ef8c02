#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class SongEditorToolbar;
class SongEditorViewModel;
class TimelineCanvasView;
class TrackHeaderColumn;

// The whole content of the song editor window: the toolbar above the timeline row, which holds
// the track header column and the timeline canvas. It carries the editor's keyboard commands
// (EditorShortcuts), each enabled while the model's tab allows it.
class SongEditorView : public QWidget {
    Q_OBJECT

public:
    explicit SongEditorView(SongEditorViewModel& model, QWidget* parent = nullptr);

    SongEditorToolbar* toolbar() const { return toolbar_; }
    TrackHeaderColumn* trackHeaders() const { return trackHeaders_; }
    TimelineCanvasView* canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addShortcuts();
    void enableShortcuts();

    QPointer<SongEditorViewModel> model_;
    SongEditorToolbar* toolbar_;
    TrackHeaderColumn* trackHeaders_;
    TimelineCanvasView* canvas_;
    QList<QAction*> shortcutActions_;
};
