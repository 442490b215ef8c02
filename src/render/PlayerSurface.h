#pragma once

#include "platform/HostClock.h"
#include "render/DeckCompositor.h"
#include "render/FastDeckSwitch.h"
#include "render/FramebufferTexture.h"
#include "render/SimplePlayerView.h"
#include "render/TextureFrame.h"

#include <QImage>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CompositePublisher;
class DisplayLink;
class SurfacePresenter;
class SurfaceMirror;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_4_3_Core;

// The one GL surface of a window that shows decks (the output window, a preview), with its own
// render thread: the display link of the screen the window is on. On every refresh each active
// deck (SimplePlayerView) may draw its next frame into its own framebuffer, at its own pace; the
// compositor then lays the decks, bottom to top, and the idle image over black at their
// opacities into the window's flat composite, which is drawn into the window and swapped. A
// refresh at which nothing changed (no deck drew, every layer stands as it stood, nothing was
// asked of the surface) draws and swaps nothing: a still picture costs nothing.
//
// The link runs while any deck is active and rests, keeping the last picture, when for a while
// every active deck has had nothing to draw (hidden, or nothing to show) and nothing was drawn:
// a black output, or one waiting with a song armed, costs no refreshes. Any change handed to the
// surface, and any switch of decks the fast path fires, wakes it again. A non-preview
// surface follows its window from screen to screen (the link takes the new screen's refresh
// rate); a preview keeps its link and draws its decks at one pixel per point.
//
// Main thread, but for what the render thread does. Shut down (shutdown(), also run by the
// destructor) before the application's GUI goes away.
class PlayerSurface : public QWindow {
    Q_OBJECT
public:
    PlayerSurface(const std::vector<SimplePlayerView::Description>& decks, bool isPreview,
                  const Clock& clock = HostClock::shared(), QWindow* parent = nullptr);
    ~PlayerSurface() override;

    // Hands the decks their new descriptions (one per deck, in order) in one step, and starts or
    // stops the link as the decks' activity asks. A refresh takes the decks all as they were
    // before or all as they are now: a cut never shows the outgoing deck gone and the incoming
    // one not yet there.
    void updateDecks(const std::vector<SimplePlayerView::Description>& descriptions);

    // The image shown over the decks while nothing plays (none: no image), and its opacity.
    void setIdleImage(const QImage& image);
    void setIdleImageOpacity(float opacity);

    // Calls `done` on the main thread with the next composite (top row first); while the window
    // has no size yet, with the first one drawn once it has.
    void grabComposite(std::function<void(const QImage&)> done);
    // Draws the composite into the window from now on (the output's corner pin and overlays);
    // none draws it as it is.
    void setPresenter(std::shared_ptr<SurfacePresenter> presenter);
    // Draws the picture again soon, also while no deck is active (the presenter's state changed).
    void requestRefresh() { composeOnce(); }
    // Draws the fast path's switches of decks as soon as they are fired, until the decks are
    // handed over again with the switch settled (setSettledDeckSwitch).
    void setDeckSwitch(std::shared_ptr<const FastDeckSwitch> deckSwitch);
    // The decks handed over last take every switch up to this number into account.
    void setSettledDeckSwitch(quint64 number);
    // Hands every composite drawn from now on to the publisher, while it publishes; none stops.
    void setCompositePublisher(std::shared_ptr<CompositePublisher> publisher);
    // Copies the picture into the mirror while a reader wants it (the output for the preview);
    // none stops.
    void setMirror(std::shared_ptr<SurfaceMirror> mirror);
    // Shows the mirror's picture in place of the decks (the preview while the output is live);
    // none shows the decks again.
    void showMirror(std::shared_ptr<SurfaceMirror> mirror);

    bool hasRenderThread() const { return link_ != nullptr; }
    // Whether the last picture was one deck drawn straight into the window, without the
    // compositor (for tests and diagnostics). Any thread.
    bool drewLoneDeck() const { return drewLoneDeck_; }
    bool isDisplayLinkRunning() const;
    double refreshRate() const;

    // Stops the render thread and frees the GPU objects; the surface then stays as it is.
    void shutdown();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the render thread reads of the main thread's state, copied once per refresh.
    struct Shared {
        QSize pixelSize;
        QSize pointSize;
        bool isExposed = false;
        QImage idleImage;
        quint64 idleImageVersion = 0;
        float idleImageOpacity = 1;
        std::vector<std::function<void(const QImage&)>> grabs;
        std::shared_ptr<CompositePublisher> publisher;
        std::shared_ptr<SurfacePresenter> presenter;
        std::shared_ptr<const FastDeckSwitch> deckSwitch;
        quint64 settledDeckSwitch = 0;
        std::shared_ptr<SurfaceMirror> mirror;
        std::shared_ptr<SurfaceMirror> shownMirror;
        // Something of the surface changed (its size, the idle image, the presenter): the next
        // refresh composes and presents even when the decks stand still.
        bool needsCompose = false;
    };

    bool isAnyDeckActive() const;
    void updateDisplayLink();
    void restUnlessChanged(quint64 changeNumber);
    // Any thread.
    void wakeForDeckSwitch();
    void screenDidChange(QScreen* screen);
    void windowWillGo();
    void windowDidCome();
    void composeOnce();

    // Render thread.
    void setUpRenderThread();
    void drawIntoWindow();
    void stopDrawingIntoWindow();
    void wakeForMirror();

    // Whether it swapped.
    bool refresh(double outputTime, bool drawsDecks);
    // The deck that alone makes the window's picture as the layers stand, when it may draw
    // straight into the window (the stage output, nothing over or around it, nobody reading the
    // composite).
    std::optional<size_t> loneDeck(const Shared& state, bool isPublishing,
                                   const std::optional<FastDeckSwitch::Switch>& deckSwitch) const;
    // One refresh drawing the lone deck straight into the window; whether it swapped.
    bool refreshLoneDeck(const Shared& state, size_t deck, double outputTime, bool isShownBySwitch,
                         double refreshStart);
    // Draws the decks due at this refresh into their framebuffers; whether any picture changed.
    bool drawDecks(const Shared& state, double outputTime,
                   const std::optional<FastDeckSwitch::Switch>& deckSwitch);
    // The mirror's picture as the one layer; whether it is a new one.
    bool layMirror(const Shared& state);
    // Copies the picture last drawn (in `source`) into the mirror when it has not had it yet and
    // a copy is due (any time when not paced).
    void catchUpMirror(GLuint source, QSize size, double outputTime, bool isPaced);
    // The stage output counts what the audience saw (RenderStats).
    void countMissedFrames();
    void swapAndCount(bool drawsDecks, double refreshStart);
    void restWhenStill(bool hasSwapped, quint64 changeNumber);
    // With the lock held, so that the decks are laid all as handed over in one step; the idle
    // image's layer goes on top afterwards.
    void layDecks(double shownTime, const std::optional<FastDeckSwitch::Switch>& deckSwitch);
    void takeDeckPictures();
    void uploadIdleImage(const Shared& state);
    void keepGrabsForNextComposite(Shared& state);
    void deliverGrabs(Shared& state);
    void probeSwap(bool isExposed, double refreshStart, double swapSeconds);
    void tearDownRenderThread();

    const bool isPreview_;
    const Clock& clock_;
    std::vector<std::unique_ptr<SimplePlayerView>> decks_;
    // Made on the render thread; null there when no OpenGL 4.3 context could be made.
    std::unique_ptr<QOpenGLContext> context_;
    // Where the render context stays current while the window has no native surface, so that the
    // GPU objects can still be released.
    std::unique_ptr<QOffscreenSurface> standIn_;
    std::unique_ptr<DisplayLink> link_;
    QScreen* currentScreen_ = nullptr;

    mutable std::mutex sharedMutex_;
    Shared shared_;
    std::atomic<bool> drewLoneDeck_{false};
    // Counts the changes handed to the surface (main thread), so that a rest the render thread
    // asked for is taken only when nothing changed since.
    std::atomic<quint64> changeNumber_{0};
    // The wake the fast path's switch calls, while it has one.
    std::optional<int> deckSwitchWake_;

    // Render thread only.
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    bool hasWindowSurface_ = false;
    DeckCompositor compositor_;
    FramebufferTexture composite_;
    GLuint idleTexture_ = 0;
    QSizeF idleImageSize_;
    quint64 uploadedIdleVersion_ = 0;
    std::vector<DeckCompositor::Layer> layers_;
    // How each deck stood as the refresh laid it: the refresh draws the decks as it laid them,
    // whatever is handed over meanwhile.
    struct LaidDeck {
        bool isActive = false;
        bool standsStill = true;
    };
    std::vector<LaidDeck> laidDecks_;
    // The layers of the last composite, and whether it went to a publisher that publishes.
    std::vector<DeckCompositor::Layer> composedLayers_;
    bool wasPublishing_ = false;
    // The presenter of the last refresh, released with the render thread.
    std::shared_ptr<SurfacePresenter> renderPresenter_;
    // The mirror written at the last refresh, released with the render thread; whether the
    // picture last drawn has not been copied into it yet.
    std::shared_ptr<SurfaceMirror> renderMirror_;
    bool isMirrorBehind_ = false;
    // Whether the last picture went straight into the window; whether the window's buffer must be
    // drawn whole at the next refresh that draws into it.
    bool wasLoneDeck_ = false;
    bool needsWholeWindow_ = true;
    // The mirror's copies shown: the number of the last, and the last two pictures (the GPU may
    // still read them).
    quint64 shownMirrorNumber_ = 0;
    std::optional<TextureFrame> shownMirrorPictures_[2];
    enum class SwapProbe { pending, running, done };
    SwapProbe swapProbe_ = SwapProbe::pending;
    // Start of each probed refresh and the time its swap took.
    std::vector<std::pair<double, double>> swapSamples_;
    // Refreshes in a row at which every active deck stood still and nothing was drawn, since
    // change number stillSince_.
    int stillRefreshes_ = 0;
    quint64 stillSince_ = 0;
};
