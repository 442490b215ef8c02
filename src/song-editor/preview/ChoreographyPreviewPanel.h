#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class OverlayCompositeProvider;
class PlayerStackView;
class QLabel;
class QToolButton;
class QVBoxLayout;
class SongEditorViewModel;
class TimelineMinimapView;

// The column at the right of the song editor's timeline: a header with the collapse button, the
// song's picture through the editor's own effects (its private preview, drawn only while the
// column is open and the preview has a picture source) and, under "OVERVIEW", the timeline's
// overview once the choreography has events. Whether it is open lives in the view model, so it
// survives a rebuild of the column.
class ChoreographyPreviewPanel : public QWidget {
    Q_OBJECT

public:
    ChoreographyPreviewPanel(SongEditorViewModel& model,
                             std::shared_ptr<OverlayCompositeProvider> overlayManager,
                             QWidget* parent = nullptr);

    QToolButton* collapseButton() const { return collapseButton_; }
    // Present while the column is open and the preview has a picture source.
    PlayerStackView* preview() const { return preview_; }
    TimelineMinimapView* minimap() const { return minimap_; }
    QLabel* overviewCaption() const { return overviewCaption_; }
    // Under the picture while the choreography has camera events and the machine no camera.
    QLabel* noCameraNote() const { return noCamera_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showOpenOrCollapsed();
    void rebuildPreview();
    void showOverviewWhileThereAreEvents();
    void placePreview();

    QPointer<SongEditorViewModel> model_;
    std::shared_ptr<OverlayCompositeProvider> overlayManager_;
    QWidget* header_;
    QLabel* titleIcon_;
    QLabel* title_;
    QToolButton* collapseButton_;
    QWidget* pictureBox_;
    PlayerStackView* preview_ = nullptr;
    QWidget* overview_;
    QLabel* noCamera_;
    QLabel* overviewCaption_;
    TimelineMinimapView* minimap_;
};
