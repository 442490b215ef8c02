#pragma once

#include "ui/ResizableSplitView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CardBox;
class EffectManager;
class EventLogView;
class OutputWindowManager;
class PanelLayout;
class PreviewView;
class VideoPlayerModel;
class WidgetOpacity;

// The right-hand column of the main window: the preview card above; below it the Event Log and
// System cards side by side, one of them over the full width, or, when both are hidden, the
// placeholder that tells how to bring them back. Two dividers set the preview's share of the
// height and the event log's share of the width; both are stored in the panel layout, which also
// says which cards show. Main thread.
class DetailPanelView : public QWidget {
    Q_OBJECT

public:
    DetailPanelView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                    std::shared_ptr<EffectManager> effectManager, PanelLayout& layout,
                    QWidget* parent = nullptr);

    PreviewView* preview() const { return preview_; }
    EventLogView* eventLog() const { return eventLog_; }
    CardBox* logCard() const { return logCard_; }
    CardBox* systemCard() const { return systemCard_; }
    ResizableSplitView* columnSplit() const { return columnSplit_; }
    // The split of the two cards while both show, else null.
    ResizableSplitView* panelSplit() const { return panelSplit_; }
    // The placeholder while both cards are hidden, else null.
    QWidget* placeholder() const { return placeholder_; }
    // The lower area's opacity as drawn: a new arrangement fades in.
    double panelsOpacity() const;

private:
    // Lays out the lower area for the cards the layout shows.
    void showPanels();

    PanelLayout& layout_;
    PreviewView* preview_;
    EventLogView* eventLog_;
    CardBox* logCard_;
    CardBox* systemCard_;
    QWidget* panelsArea_;
    WidgetOpacity* panelsOpacity_;
    ResizableSplitView* columnSplit_;
    QPointer<ResizableSplitView> panelSplit_;
    QPointer<QWidget> placeholder_;
};
