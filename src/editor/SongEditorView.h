#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ChoreographyPreviewPanel;
class PreviewDivider;
class QAction;
class QVariantAnimation;
class SongEditorToolbar;
class SongEditorViewModel;
class TimelineCanvasView;
class TrackHeaderColumn;

// The whole content of the song editor window: the toolbar above the timeline row, which holds
// the track header column, the timeline canvas and, for a song the editor can preview, the
// preview column behind its divider (280 points wide when the window opens, 200…600 by dragging
// the divider, a narrow strip while collapsed). It carries the editor's keyboard commands
// (EditorShortcuts), each enabled while the model's tab allows it.
class SongEditorView : public QWidget {
    Q_OBJECT

public:
    explicit SongEditorView(SongEditorViewModel& model, QWidget* parent = nullptr);

    SongEditorToolbar* toolbar() const { return toolbar_; }
    TrackHeaderColumn* trackHeaders() const { return trackHeaders_; }
    TimelineCanvasView* canvas() const { return canvas_; }
    ChoreographyPreviewPanel* previewPanel() const { return previewPanel_; }
    PreviewDivider* previewDivider() const { return previewDivider_; }
    // The preview column's width while open.
    double previewWidth() const { return previewWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addShortcuts();
    void enableShortcuts();
    void showPreviewColumnWhileThereIsAPicture();
    void frameThePreviewColumn(bool animated);

    QPointer<SongEditorViewModel> model_;
    SongEditorToolbar* toolbar_;
    TrackHeaderColumn* trackHeaders_;
    TimelineCanvasView* canvas_;
    PreviewDivider* previewDivider_;
    ChoreographyPreviewPanel* previewPanel_;
    QVariantAnimation* previewWidthAnimation_;
    double previewWidth_;
    double previewWidthAtDragStart_;
    QList<QAction*> shortcutActions_;
};
