#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class ChoreographyPreviewPanel;
class PreviewDivider;
class MidiPlaybackPanelView;
class OverlayCompositeProvider;
class PropertyInspectorView;
class QStackedWidget;
class ResizableSplitView;
class QAction;
class QVariantAnimation;
class SongDetailSidebar;
class SongEditorToolbar;
class SongEditorViewModel;
class TimelineCanvasView;
class TrackHeaderColumn;

// The whole content of the song editor window: the tab strip down the left edge, then the tab's
// content. The MIDI tab shows the song's MIDI settings. The Choreography tab shows the toolbar
// above a split of the timeline row and the inspector of the selected event (the timeline takes
// 72 % of the height at first, 45…92 % by dragging the split's divider). The timeline row holds
// the track header column, the timeline canvas and, for a song the editor can preview, the
// preview column behind its divider (280 points wide when the window opens, 200…600 by dragging
// the divider, a narrow strip while collapsed). It carries the editor's keyboard commands
// (EditorShortcuts), each enabled while the model's tab allows it.
class SongEditorView : public QWidget {
    Q_OBJECT

public:
    // The timeline row's share of the split's height.
    static constexpr double initialInspectorRatio = 0.72;
    static constexpr double minimumInspectorRatio = 0.45;
    static constexpr double maximumInspectorRatio = 0.92;

    // The preview column draws the overlays of the preview's own effects through `overlays`
    // (none: no overlays).
    SongEditorView(SongEditorViewModel& model, std::shared_ptr<OverlayCompositeProvider> overlays,
                   QWidget* parent = nullptr);

    SongEditorToolbar* toolbar() const { return toolbar_; }
    TrackHeaderColumn* trackHeaders() const { return trackHeaders_; }
    TimelineCanvasView* canvas() const { return canvas_; }
    ChoreographyPreviewPanel* previewPanel() const { return previewPanel_; }
    PreviewDivider* previewDivider() const { return previewDivider_; }
    PropertyInspectorView* inspector() const { return inspector_; }
    ResizableSplitView* split() const { return split_; }
    SongDetailSidebar* sidebar() const { return sidebar_; }
    // The MIDI tab's panel while that tab shows.
    MidiPlaybackPanelView* midiPanel() const;
    // The preview column's width while open.
    double previewWidth() const { return previewWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutChoreographyTab();
    void showSelectedTab();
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
    PropertyInspectorView* inspector_;
    SongDetailSidebar* sidebar_;
    QStackedWidget* tabContent_;
    QWidget* choreographyTab_;
    ResizableSplitView* split_ = nullptr;
    QPointer<MidiPlaybackPanelView> midiPanel_;
    QVariantAnimation* previewWidthAnimation_;
    double previewWidth_;
    double previewWidthAtDragStart_;
    QList<QAction*> shortcutActions_;
};
