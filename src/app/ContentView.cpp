/*
 * Assembles the main window's content and connects it to the managers it is given. The splitter
 * with the sidebar and the detail panel lies in the background's layout, while the splash floats
 * above it and is sized by hand. The first show event starts the boot sequence, whose messages
 * feed the splash and whose end fades it out. Blackout requests from the toolbar and from the
 * notification centre meet in one handler, which either asks first or stops playback directly.
 */
#include "app/ContentView.h"

#include "app/BlackoutConfirmSheet.h"
#include "app/GpuUnavailableBanner.h"
#include "app/MenuCommands.h"
#include "app/SplashOverlayView.h"
#include "bundle-ui/BundleProgressCard.h"
#include "detail-ui/DetailPanelView.h"
#include "detail-ui/PreviewView.h"
#include "platform/AppIdentity.h"
#include "platform/NotificationNames.h"
#include "playback/VideoPlayerModel.h"
#include "services/OptimizeOnImport.h"
#include "setlist-ui/SidebarView.h"
#include "song-editor/SongEditorWindowManager.h"
#include "toolbar-ui/MainToolbar.h"
#include "transcode-ui/TranscodeProgressCard.h"
#include "triggers/TriggerRouter.h"
#include "ui/QtFileDialogs.h"
#include "ui/StageBackground.h"
#include "ui/StageStyle.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int splashFadeMs = 250;

// The preview's picture is a native window, which an alien widget cannot cover: a widget shown
// over the columns is native too, and raised over the picture when shown.
template <class Widget> Widget* overColumns(Widget* widget) {
    // Without this, making the widget native would make its ancestors native windows as well.
    widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget->setAttribute(Qt::WA_NativeWindow);
    return widget;
}

} // namespace

ContentView::ContentView(Managers managers, QUndoStack* undoStack, GpuProblem gpuProblem,
                         QWidget* parent)
    : QWidget(parent), videoModel_(managers.videoModel), gpuProblem_(std::move(gpuProblem)),
      layout_(managers.defaults) {
    setMinimumSize(minimumContentSize);

    background_ = new StageBackground(this);
    columns_ = new QSplitter(Qt::Horizontal, background_);
    columns_->setChildrenCollapsible(false);
    // The gap between the columns' outlines is the divider; Qt widens a thin handle's grab area
    // over the columns' edges.
    columns_->setHandleWidth(1);
    sidebarColumn_ = makeSidebar(managers, undoStack);
    columns_->addWidget(sidebarColumn_);
    detailPanel_ = new DetailPanelView(videoModel_, managers.windowManager, managers.effectManager,
                                       layout_, columns_);
    columns_->addWidget(detailPanel_);
    // Extra width goes to the detail panel when the window grows; the sidebar keeps its own.
    columns_->setStretchFactor(1, 1);
    const int sidebarWidth = sidebarColumn_->sizeHint().width();
    // The starting widths add up to the minimum content width: the sidebar gets its preferred
    // width and the detail panel the rest.
    columns_->setSizes({sidebarWidth, minimumContentSize.width() - sidebarWidth});

    auto* layout = new QVBoxLayout(background_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(columns_);

    // Takes the sequence's current message, so the splash has a text before the sequence runs and
    // sends its first change.
    splash_ = overColumns(
        new SplashOverlayView(appDisplayName(), appVersionString(), boot_.message(), this));
    connect(&boot_, &BootSequence::messageChanged, splash_, &SplashOverlayView::setMessage);
    connect(&boot_, &BootSequence::finished, this, &ContentView::fadeOutSplash);
    bundleCard_ = overColumns(new BundleProgressCard(managers.commands.bundle().manager(), this));
    transcodeCard_ = overColumns(new TranscodeProgressCard(managers.videoTranscoder, this));
    transcodeCard_->stackUnder(bundleCard_);

    toolbar_ = new MainToolbar(managers.windowManager, layout_, managers.healthServer,
                               {*managers.commands.playback().toggleOutput(),
                                *managers.commands.setlist().loadProject(),
                                *managers.commands.setlist().saveProject()},
                               this);
    toolbar_->addAudioReactiveButton(managers.audioReactiveEngine, *managers.effectManager);
    connect(toolbar_, &MainToolbar::blackoutRequested, this, &ContentView::handleBlackoutRequest);
    // Triggers the command's own action, so the toolbar's button does whatever that action is
    // connected to.
    connect(toolbar_, &MainToolbar::settingsRequested, managers.commands.appInfo().settings(),
            &QAction::trigger);
    connect(&layout_, &PanelLayout::columnVisibilityChanged, this, &ContentView::showColumns);
    // The signal reports later changes only, so the stored state is applied once by hand.
    showColumns();
    TriggerRouter& router = managers.triggerRouter;
    connect(&router, &TriggerRouter::isMidiLearnArmedChanged, this, [this, &router] {
        detailPanel_->preview()->setIsMidiLearnArmed(router.isMidiLearnArmed());
    });
    // Read once here for the same reason: learning may already be armed when this view is made.
    detailPanel_->preview()->setIsMidiLearnArmed(router.isMidiLearnArmed());

    blackoutObserver_ = NotificationCenter::defaultCenter().addObserver(
        NotificationName::requestBlackout,
        [this](const Notification&) { handleBlackoutRequest(); });
}

SidebarView* ContentView::makeSidebar(const Managers& managers, QUndoStack* undoStack) {
    auto* sidebar = new SidebarView(
        {managers.videoModel, managers.midiManager, managers.triggerRouter, managers.windowManager,
         managers.syphonManager, *managers.effectManager, managers.overlayManager,
         managers.choreographyEngine, managers.midiEffectEngine, managers.customShaderManager,
         managers.isfShaderManager, managers.defaults, undoStack,
         std::make_unique<QtFileDialogs>(DialogHost([this]() -> QWidget* { return this; }))},
        columns_);
    // The lambda below captures this reference by reference, which binds it to the manager itself
    // and not to the local name, so it stays valid after this method returns as long as the
    // manager lives.
    SongEditorWindowManager& songEditor = managers.songEditorManager;
    connect(sidebar, &SidebarView::songEditorRequested, &songEditor,
            [&songEditor](const QUuid& songID, bool isMidiTab) {
                songEditor.openEditor({songID}, isMidiTab ? SongDetailTab::midiPlayback
                                                          : SongDetailTab::choreography);
            });
    connect(sidebar, &SidebarView::videosAdded, &managers.optimizeOnImport,
            &OptimizeOnImport::optimizeAddedVideos);
    return sidebar;
}

void ContentView::showColumns() {
    // Only the sidebar is ever hidden here; the detail panel stays and takes over its width.
    sidebarColumn_->setVisible(layout_.columnVisibility() == PanelLayout::ColumnVisibility::all);
}

void ContentView::showEvent(QShowEvent*) {
    // The native windows exist now, the preview's picture perhaps made after the splash's.
    if (splash_)
        splash_->raise();
    // A show event comes again whenever the view is hidden and shown, but the announcement and the
    // boot sequence belong to the first one.
    if (hasAppeared_)
        return;
    hasAppeared_ = true;
    // Sent before the sequence runs, so directly connected listeners finish their work before the
    // first boot message changes.
    Q_EMIT appeared();
    boot_.run();
}

void ContentView::resizeEvent(QResizeEvent*) {
    // Neither the background nor the splash is in a layout of this view, so both are fitted to it
    // here.
    background_->setGeometry(rect());
    if (splash_)
        splash_->setGeometry(rect());
}

void ContentView::checkGpu() {
    // An empty function counts as no problem, as does a check that returns nothing; only a
    // reported problem makes a banner.
    if (const auto problem = gpuProblem_ ? gpuProblem_() : std::nullopt) {
        gpuBanner_ = new GpuUnavailableBanner(*problem, background_);
        // The cast relies on the constructor having given the background a QVBoxLayout. Index 0
        // puts the banner above the columns, which move down to make room.
        static_cast<QVBoxLayout*>(background_->layout())->insertWidget(0, gpuBanner_);
        gpuBanner_->show();
    }
    // Sent whether or not a problem was found: it means that the check is over, not that it
    // passed.
    Q_EMIT gpuChecked();
}

void ContentView::makeDeferredViews() {
    sidebarColumn_->makeMidiEffectManager();
}

void ContentView::fadeOutSplash() {
    if (!splash_)
        return;
    // Window opacity works only for top-level windows, so a child widget is faded through an
    // effect. The splash owns the effect once it is set.
    auto* effect = new QGraphicsOpacityEffect(splash_);
    splash_->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", splash_);
    const auto curve = StageStyle::easeOut(splashFadeMs);
    // The duration comes from the style's curve and not straight from the constant, so the style
    // has the last word on it.
    fade->setDuration(curve.durationMs);
    fade->setEasingCurve(curve.curve);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // At opacity 0 the splash would still lie over the columns and take their clicks, so it is
    // deleted when the fade ends. The animation is its child and cannot outlive it.
    connect(fade, &QPropertyAnimation::finished, splash_, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ContentView::handleBlackoutRequest() {
    // Read at each request, so a changed setting counts from the next blackout on.
    if (videoModel_.settings().confirmBlackout())
        presentBlackoutConfirm();
    else
        videoModel_.stopPlayback();
}

// A new sheet for each request, so "Don't ask again" is off whenever it opens; a request while
// it is open leaves that one.
void ContentView::presentBlackoutConfirm() {
    if (blackoutSheet_)
        return;
    blackoutSheet_ = new BlackoutConfirmSheet(this);
    // The sheet is opened without blocking and outlives this call, so it must delete itself when
    // it closes.
    blackoutSheet_->setAttribute(Qt::WA_DeleteOnClose);
    connect(blackoutSheet_, &BlackoutConfirmSheet::blackoutConfirmed, this,
            [this](bool dontAskAgain) {
                // Reached only when Blackout was chosen: ticking the box and then cancelling
                // leaves the setting as it was.
                if (dontAskAgain)
                    videoModel_.settings().setConfirmBlackout(false);
                videoModel_.stopPlayback();
            });
    // Returns at once, so the main loop keeps running while the question is open; stopPlayback()
    // waits for the answer.
    blackoutSheet_->open();
}
