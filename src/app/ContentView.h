#pragma once

#include "app/BlackoutConfirmSheet.h"
#include "app/BootSequence.h"
#include "app/SplashOverlayView.h"
#include "detail-ui/PanelLayout.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AudioReactiveEngine;
class BundleProgressCard;
class ChoreographyEngine;
class CustomShaderManager;
class DetailPanelView;
class EffectManager;
class GpuUnavailableBanner;
class HealthServer;
class ISFShaderManager;
class MainToolbar;
class MenuCommands;
class MidiEffectEngine;
class MidiManager;
class OptimizeOnImport;
class OutputWindowManager;
class OverlayManager;
class QSplitter;
class QUndoStack;
class SidebarView;
class SongEditorWindowManager;
class StageBackground;
class SyphonOutputManager;
class TranscodeProgressCard;
class TriggerRouter;
class UserDefaults;
class VideoPlayerModel;
class VideoTranscoder;

// Everything inside the main window: the stage backdrop, the two columns (the setlist sidebar
// and the detail panel), the toolbar the window shows above them, the notice shown when the GPU
// cannot render, the boot splash that covers the window while it first opens, and the blackout
// asked for by the menu or the toolbar (with its confirmation). It keeps the panel layout (the
// sidebar shown, the stored choices of the detail column). Its state lives as long as the
// window: a reopened main window gets a new content view and runs its splash again. Every view
// in it is made with the content, from the managers it is given; none is added later.
class ContentView : public QWidget {
    Q_OBJECT

public:
    // Why the GPU cannot render, or nothing when it can.
    using GpuProblem = std::function<std::optional<QString>()>;

    static constexpr QSize minimumContentSize{1020, 680};

    // What the views show and act on: the application's managers, linked with each other
    // before any view is made.
    struct Managers {
        VideoPlayerModel& videoModel;
        MidiManager& midiManager;
        OutputWindowManager& windowManager;
        std::shared_ptr<EffectManager> effectManager;
        ChoreographyEngine& choreographyEngine;
        SongEditorWindowManager& songEditorManager;
        AudioReactiveEngine& audioReactiveEngine;
        SyphonOutputManager& syphonManager;
        MidiEffectEngine& midiEffectEngine;
        TriggerRouter& triggerRouter;
        CustomShaderManager& customShaderManager;
        VideoTranscoder& videoTranscoder;
        HealthServer& healthServer;
        ISFShaderManager& isfShaderManager;
        OverlayManager& overlayManager;
        // Queues optimised copies of the videos the setlist takes in.
        OptimizeOnImport& optimizeOnImport;
        UserDefaults& defaults;
        MenuCommands& commands;
    };

    // `undoStack` is the main window's history of setlist edits (may be absent).
    ContentView(Managers managers, QUndoStack* undoStack, GpuProblem gpuProblem,
                QWidget* parent = nullptr);

    bool isBooting() const { return boot_.isBooting(); }
    QString bootMessage() const { return boot_.message(); }
    BootSequence& bootSequence() { return boot_; }
    // The splash while it is shown (also while it fades out), else null.
    SplashOverlayView* splash() const { return splash_; }
    // The notice above the columns, null when the GPU renders.
    GpuUnavailableBanner* gpuBanner() const { return gpuBanner_; }
    QSplitter* columns() const { return columns_; }
    // The left column.
    SidebarView* sidebarColumn() const { return sidebarColumn_; }
    DetailPanelView* detailPanel() const { return detailPanel_; }
    // The window shows it above the columns.
    MainToolbar* toolbar() const { return toolbar_; }
    PanelLayout& panelLayout() { return layout_; }

    // Shows the notice when the GPU cannot render. Run once the window is up: the check makes
    // the shared GPU objects, which takes a moment.
    void checkGpu();
    // Makes what waits until the content has painted: the MIDI Effects card's manager.
    void makeDeferredViews();
    // The blackout confirmation while it is shown, else null.
    BlackoutConfirmSheet* blackoutSheet() const { return blackoutSheet_; }

Q_SIGNALS:
    // The view came on screen for the first time.
    void appeared();
    // The GPU check ran (the notice, if any, is in place).
    void gpuChecked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SidebarView* makeSidebar(const Managers& managers, QUndoStack* undoStack);
    void fadeOutSplash();
    // "RequestBlackout": asks first when the performer wants to be asked, else stops at once.
    void handleBlackoutRequest();
    void presentBlackoutConfirm();
    // The left column shows only while the stored layout shows both columns.
    void showColumns();

    VideoPlayerModel& videoModel_;
    GpuProblem gpuProblem_;
    BootSequence boot_;
    PanelLayout layout_;
    StageBackground* background_;
    QSplitter* columns_;
    SidebarView* sidebarColumn_;
    DetailPanelView* detailPanel_;
    MainToolbar* toolbar_;
    GpuUnavailableBanner* gpuBanner_ = nullptr;
    QPointer<SplashOverlayView> splash_;
    BundleProgressCard* bundleCard_ = nullptr;
    TranscodeProgressCard* transcodeCard_ = nullptr;
    QPointer<BlackoutConfirmSheet> blackoutSheet_;
    NotificationCenter::Observer blackoutObserver_;
    bool hasAppeared_ = false;
};
