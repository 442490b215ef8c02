#include "render/PlayerSurface.h"

#include "platform/DisplayLink.h"
#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "render/CompositePublisher.h"
#include "render/RenderStats.h"
#include "render/SurfaceMirror.h"
#include "render/SurfacePresenter.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QPlatformSurfaceEvent>
#include <QScreen>

#include <algorithm>
#include <iterator>

namespace {

// Refreshes measured before deciding whether swaps wait for the screen.
constexpr size_t swapSampleCount = 12;
// Still refreshes in a row before the link rests (half a second at 60 Hz).
constexpr int stillRefreshesBeforeRest = 30;

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

PlayerSurface::PlayerSurface(const std::vector<SimplePlayerView::Description>& decks,
                             bool isPreview, const Clock& clock, QWindow* parent)
    : QWindow(parent), isPreview_(isPreview), clock_(clock) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(GpuContext::renderFormat());
    for (const auto& description : decks)
        decks_.push_back(std::make_unique<SimplePlayerView>(description, clock));
    layers_.reserve(decks_.size() + 1);
    laidDecks_.reserve(decks_.size());
    create();

    standIn_ = std::make_unique<QOffscreenSurface>(screen());
    standIn_->setFormat(GpuContext::renderFormat());
    standIn_->create();
    link_ = std::make_unique<DisplayLink>([this](double outputTime) {
        const quint64 changeNumber = changeNumber_;
        const bool hasSwapped = refresh(outputTime, true);
        restWhenStill(hasSwapped, changeNumber);
        return hasSwapped;
    });
    currentScreen_ = screen();
    if (currentScreen_)
        link_->setRefreshRate(currentScreen_->refreshRate());
    link_->post([this] { setUpRenderThread(); });
    connect(this, &QWindow::screenChanged, this, &PlayerSurface::screenDidChange);
    updateDisplayLink();
}

PlayerSurface::~PlayerSurface() {
    shutdown();
}

// Under the lock a refresh lays the decks with: it takes them all before or all after.
void PlayerSurface::updateDecks(const std::vector<SimplePlayerView::Description>& descriptions) {
    {
        std::lock_guard lock(sharedMutex_);
        for (size_t index = 0; index < descriptions.size(); ++index)
            decks_[index]->update(descriptions[index]);
    }
    ++changeNumber_;
    updateDisplayLink();
}

void PlayerSurface::setIdleImage(const QImage& image) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.idleImage = image.convertToFormat(QImage::Format_RGBA8888);
        ++shared_.idleImageVersion;
    }
    composeOnce();
}

void PlayerSurface::setIdleImageOpacity(float opacity) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.idleImageOpacity = opacity;
    }
    composeOnce();
}

void PlayerSurface::grabComposite(std::function<void(const QImage&)> done) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.grabs.push_back(std::move(done));
    }
    composeOnce();
}

void PlayerSurface::setPresenter(std::shared_ptr<SurfacePresenter> presenter) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.presenter = std::move(presenter);
    }
    composeOnce();
}

void PlayerSurface::setDeckSwitch(std::shared_ptr<const FastDeckSwitch> deckSwitch) {
    std::lock_guard lock(sharedMutex_);
    if (shared_.deckSwitch && deckSwitchWake_)
        shared_.deckSwitch->removeWake(*deckSwitchWake_);
    deckSwitchWake_.reset();
    shared_.deckSwitch = std::move(deckSwitch);
    if (shared_.deckSwitch && link_)
        deckSwitchWake_ = shared_.deckSwitch->addWake([this] { wakeForDeckSwitch(); });
}

// The fast path's thread: the switch may show a deck of a resting surface.
void PlayerSurface::wakeForDeckSwitch() {
    ++changeNumber_;
    if (isAnyDeckActive())
        link_->start();
}

void PlayerSurface::setSettledDeckSwitch(quint64 number) {
    std::lock_guard lock(sharedMutex_);
    shared_.settledDeckSwitch = number;
}

void PlayerSurface::setCompositePublisher(std::shared_ptr<CompositePublisher> publisher) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.publisher = std::move(publisher);
    }
    composeOnce();
}

void PlayerSurface::setMirror(std::shared_ptr<SurfaceMirror> mirror) {
    {
        std::lock_guard lock(sharedMutex_);
        if (shared_.mirror)
            shared_.mirror->setWriterListener({});
        shared_.mirror = std::move(mirror);
        if (shared_.mirror && link_)
            shared_.mirror->setWriterListener([this] { wakeForMirror(); });
    }
    composeOnce();
}

void PlayerSurface::showMirror(std::shared_ptr<SurfaceMirror> mirror) {
    {
        std::lock_guard lock(sharedMutex_);
        if (shared_.shownMirror == mirror)
            return;
        if (shared_.shownMirror)
            shared_.shownMirror->setPictureListener({});
        shared_.shownMirror = std::move(mirror);
        if (shared_.shownMirror && link_)
            shared_.shownMirror->setPictureListener([this] { wakeForMirror(); });
    }
    composeOnce();
}

// A resting surface wakes for one refresh: the reader's, on the writer's render thread with the
// mirror's lock held, for a new copy; the writer's, on the reader's thread, for the copy it was
// refused while the reader held every one.
void PlayerSurface::wakeForMirror() {
    ++changeNumber_;
    if (!link_->isRunning())
        link_->post([this] { refresh(HostClock::seconds(), false); });
}

bool PlayerSurface::isDisplayLinkRunning() const {
    return link_ && link_->isRunning();
}

double PlayerSurface::refreshRate() const {
    return link_ ? link_->refreshRate() : 0;
}

bool PlayerSurface::isAnyDeckActive() const {
    return std::any_of(decks_.begin(), decks_.end(),
                       [](const auto& deck) { return deck->isActive(); });
}

void PlayerSurface::updateDisplayLink() {
    if (!link_)
        return;
    const bool isAnyActive = isAnyDeckActive();
    if (isAnyActive == link_->isRunning())
        return;
    if (isAnyActive) {
        // A link started again runs at the refresh rate of the screen the window is on now.
        if (QScreen* now = screen()) {
            currentScreen_ = now;
            link_->setRefreshRate(now->refreshRate());
        }
        link_->start();
    } else {
        link_->stop();
    }
}

void PlayerSurface::screenDidChange(QScreen* screen) {
    if (isPreview_ || !screen || screen == currentScreen_ || !link_)
        return;
    currentScreen_ = screen;
    link_->setRefreshRate(screen->refreshRate());
}

// A running link draws the change at its next refresh; a resting one wakes for it; while no
// deck is active, one refresh without decks draws it.
void PlayerSurface::composeOnce() {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.needsCompose = true;
    }
    ++changeNumber_;
    if (!link_ || link_->isRunning())
        return;
    if (isAnyDeckActive())
        updateDisplayLink();
    else
        link_->post([this] { refresh(HostClock::seconds(), false); });
}

// The render thread found the surface still for a while; it rests unless the main thread handed
// it something since.
void PlayerSurface::restUnlessChanged(quint64 changeNumber) {
    if (!link_ || changeNumber_ != changeNumber || !link_->isRunning())
        return;
    link_->stopIf([&] { return changeNumber_ == changeNumber; });
    qCDebug(Log::render) << "[PlayerSurface] Nothing to show: the display link rests";
}

void PlayerSurface::exposeEvent(QExposeEvent* event) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.isExposed = isExposed();
    }
    composeOnce();
    QWindow::exposeEvent(event);
}

void PlayerSurface::resizeEvent(QResizeEvent* event) {
    {
        std::lock_guard lock(sharedMutex_);
        shared_.pointSize = size();
        shared_.pixelSize = size() * devicePixelRatio();
    }
    composeOnce();
    QWindow::resizeEvent(event);
}

void PlayerSurface::shutdown() {
    if (!link_)
        return;
    setDeckSwitch(nullptr);
    showMirror(nullptr);
    {
        std::lock_guard lock(sharedMutex_);
        if (shared_.mirror)
            shared_.mirror->setWriterListener({});
    }
    link_->stop();
    link_->runAndWait([this] { tearDownRenderThread(); });
    link_.reset();
    context_.reset();
}

// The render context is made here, not on the main thread, which goes on meanwhile.
void PlayerSurface::setUpRenderThread() {
    context_ = GpuContext::createRenderContext();
    if (!context_) {
        qCCritical(Log::render) << "[PlayerSurface] No OpenGL 4.3 context: the surface stays black";
        return;
    }
    drawIntoWindow();
    gl_ = GpuContext::functions();
}

void PlayerSurface::drawIntoWindow() {
    hasWindowSurface_ = context_->makeCurrent(this);
    if (!hasWindowSurface_)
        qCCritical(Log::render) << "[PlayerSurface] The render context cannot be made current";
}

void PlayerSurface::stopDrawingIntoWindow() {
    hasWindowSurface_ = false;
    if (gl_)
        context_->makeCurrent(standIn_.get());
}

// The window's native surface goes when the window or the top-level window that holds it is
// destroyed, while this surface may still be drawing. The render thread must let go of it first:
// it finishes its refresh and keeps its GPU objects on a stand-in surface until a new native
// surface comes (or the surface shuts down).
bool PlayerSurface::event(QEvent* event) {
    if (event->type() == QEvent::PlatformSurface) {
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            windowWillGo();
        else
            windowDidCome();
    }
    return QWindow::event(event);
}

void PlayerSurface::windowWillGo() {
    if (link_)
        link_->runAndWait([this] { stopDrawingIntoWindow(); });
}

void PlayerSurface::windowDidCome() {
    if (!link_)
        return;
    link_->post([this] {
        if (gl_)
            drawIntoWindow();
    });
    composeOnce();
}

bool PlayerSurface::refresh(double outputTime, bool drawsDecks) {
    if (!gl_ || !hasWindowSurface_)
        return false;
    const double refreshStart = HostClock::seconds();
    // The decks' fades run on the surface's clock: taken at the time this picture is shown.
    const double shownTime = clock_.now() + (outputTime - HostClock::seconds());
    Shared state;
    std::optional<FastDeckSwitch::Switch> deckSwitch;
    {
        std::lock_guard lock(sharedMutex_);
        state.pixelSize = shared_.pixelSize;
        state.pointSize = shared_.pointSize;
        state.isExposed = shared_.isExposed;
        state.idleImageVersion = shared_.idleImageVersion;
        state.idleImageOpacity = shared_.idleImageOpacity;
        if (state.idleImageVersion != uploadedIdleVersion_)
            state.idleImage = shared_.idleImage;
        state.grabs.swap(shared_.grabs);
        state.publisher = shared_.publisher;
        state.shownMirror = shared_.shownMirror;
        state.needsCompose = shared_.needsCompose;
        shared_.needsCompose = false;
        renderPresenter_ = shared_.presenter;
        renderMirror_ = shared_.mirror;
        if (shared_.deckSwitch)
            deckSwitch = shared_.deckSwitch->unsettled(shared_.settledDeckSwitch);
        layDecks(shownTime, deckSwitch);
    }
    const bool hasNewIdleImage = state.idleImageVersion != uploadedIdleVersion_;
    uploadIdleImage(state);
    layers_.push_back(
        {idleTexture_, deckSwitch ? 0.0f : state.idleImageOpacity, false, idleImageSize_});
    const bool isPublishing = state.publisher && state.publisher->isPublishing();

    if (drawsDecks && !state.shownMirror)
        if (const auto lone = loneDeck(state, isPublishing, deckSwitch))
            return refreshLoneDeck(state, *lone, outputTime,
                                   deckSwitch && deckSwitch->deck == int(*lone), refreshStart);
    if (wasLoneDeck_) {
        // The decks' framebuffers and the composite have not followed the window meanwhile.
        wasLoneDeck_ = false;
        composedLayers_.clear();
    }
    bool hasNewPicture = false;
    if (state.shownMirror) {
        hasNewPicture = layMirror(state);
    } else if (drawsDecks) {
        hasNewPicture = drawDecks(state, outputTime, deckSwitch);
        takeDeckPictures();
    }
    if (state.pixelSize.isEmpty() || !composite_.resize(gl_, state.pixelSize)) {
        keepGrabsForNextComposite(state);
        if (drawsDecks)
            probeSwap(false, 0, 0);
        return false;
    }
    const bool isProbingSwap = state.isExposed && swapProbe_ != SwapProbe::done;
    if (!hasNewPicture && !hasNewIdleImage && !state.needsCompose && state.grabs.empty() &&
        layers_ == composedLayers_ && isPublishing == wasPublishing_ && !isProbingSwap) {
        catchUpMirror(composite_.framebuffer(), composite_.size(), outputTime, drawsDecks);
        return false;
    }
    composedLayers_ = layers_;
    wasPublishing_ = isPublishing;
    compositor_.compose(gl_, layers_, composite_);
    drewLoneDeck_ = false;

    deliverGrabs(state);
    if (isPublishing)
        state.publisher->publish(gl_, composite_.texture(), composite_.size());
    isMirrorBehind_ = true;
    catchUpMirror(composite_.framebuffer(), composite_.size(), outputTime, drawsDecks);

    if (!state.isExposed) {
        if (drawsDecks)
            probeSwap(false, 0, 0);
        return false;
    }
    if (renderPresenter_)
        renderPresenter_->present(gl_, composite_.texture(), context_->defaultFramebufferObject(),
                                  state.pixelSize);
    else
        compositor_.present(gl_, composite_.texture(), context_->defaultFramebufferObject(),
                            state.pixelSize);
    swapAndCount(drawsDecks, refreshStart);
    return true;
}

bool PlayerSurface::drawDecks(const Shared& state, double outputTime,
                              const std::optional<FastDeckSwitch::Switch>& deckSwitch) {
    const QSize deckSize = isPreview_ ? state.pointSize : state.pixelSize;
    bool hasNewPicture = false;
    for (size_t index = 0; index < decks_.size(); ++index)
        if (laidDecks_[index].isActive &&
            decks_[index]->displayLinkFired(gl_, outputTime, deckSize,
                                            deckSwitch && deckSwitch->deck == int(index)))
            hasNewPicture = true;
    countMissedFrames();
    return hasNewPicture;
}

std::optional<size_t>
PlayerSurface::loneDeck(const Shared& state, bool isPublishing,
                        const std::optional<FastDeckSwitch::Switch>& deckSwitch) const {
    if (isPreview_ || !state.isExposed || state.pixelSize.isEmpty() || !state.grabs.empty() ||
        isPublishing || (renderPresenter_ && !renderPresenter_->drawsCompositeAsItIs()))
        return std::nullopt;
    // The layers are the decks in order, then the idle image.
    std::optional<size_t> lone;
    for (size_t index = 0; index < layers_.size(); ++index) {
        if (layers_[index].opacity <= 0 || !layers_[index].texture)
            continue;
        if (lone || index >= decks_.size() || layers_[index].opacity < 1)
            return std::nullopt; // a blend, a fade, or the idle image over the deck
        lone = index;
    }
    if (!lone)
        return std::nullopt;
    const LaidDeck& deck = laidDecks_[*lone];
    const bool isShownBySwitch = deckSwitch && deckSwitch->deck == int(*lone);
    if (!deck.isActive || (deck.standsStill && !isShownBySwitch))
        return std::nullopt;
    return lone;
}

bool PlayerSurface::refreshLoneDeck(const Shared& state, size_t deck, double outputTime,
                                    bool isShownBySwitch, double refreshStart) {
    if (!wasLoneDeck_)
        needsWholeWindow_ = true;
    wasLoneDeck_ = true;
    composedLayers_.clear();
    const bool isProbingSwap = swapProbe_ != SwapProbe::done;
    const bool mustDraw = needsWholeWindow_ || state.needsCompose || isProbingSwap;
    const GLuint window = context_->defaultFramebufferObject();
    const bool isDrawn = decks_[deck]->displayLinkFired(gl_, outputTime, state.pixelSize,
                                                        isShownBySwitch, {{window, mustDraw}});
    countMissedFrames();
    if (!isDrawn) {
        // Nothing new: the window keeps showing the last picture. A whole picture that could not
        // be drawn (no free slot) is drawn at the next refresh.
        needsWholeWindow_ = mustDraw;
        return false;
    }
    needsWholeWindow_ = false;
    drewLoneDeck_ = true;
    isMirrorBehind_ = true;
    catchUpMirror(window, state.pixelSize, outputTime, true);
    swapAndCount(true, refreshStart);
    return true;
}

// The link's refreshes copy at the mirror's pace; a picture drawn between two copies is copied
// at the first refresh at which one is due, drawn or not. A refresh asked for while the link
// rests copies at once: no refresh may follow it.
void PlayerSurface::catchUpMirror(GLuint source, QSize size, double outputTime, bool isPaced) {
    if (!isMirrorBehind_ || !renderMirror_)
        return;
    if (isPaced ? renderMirror_->isCopyDue(outputTime) : renderMirror_->isWanted())
        isMirrorBehind_ = !renderMirror_->copy(gl_, source, size, outputTime);
}

bool PlayerSurface::layMirror(const Shared& state) {
    quint64 number = 0;
    const auto picture = state.shownMirror->picture(&number);
    layers_.clear();
    if (!picture)
        return false;
    // The copy was written on another context: the GPU waits for it (not this thread).
    if (picture->ready)
        gl_->glWaitSync(picture->ready, 0, GL_TIMEOUT_IGNORED);
    layers_.push_back({picture->texture, 1, true, {}});
    const bool isNew = number != shownMirrorNumber_;
    if (isNew) {
        shownMirrorNumber_ = number;
        shownMirrorPictures_[1] = std::move(shownMirrorPictures_[0]);
        shownMirrorPictures_[0] = picture;
    }
    return isNew;
}

void PlayerSurface::countMissedFrames() {
    for (const auto& deck : decks_) {
        const int64_t missed = deck->takeMissedFrames();
        if (!isPreview_)
            RenderStats::shared().addDroppedFrames(missed);
    }
}

void PlayerSurface::swapAndCount(bool drawsDecks, double refreshStart) {
    const double swapStart = HostClock::seconds();
    context_->swapBuffers(this);
    if (!isPreview_)
        RenderStats::shared().addFrame();
    if (drawsDecks)
        probeSwap(true, refreshStart, HostClock::seconds() - swapStart);
}

// Render thread: after a number of refreshes in a row that drew nothing while every active deck
// had nothing to show, asks the main thread to let the link rest. A change handed over meanwhile
// starts the count again.
void PlayerSurface::restWhenStill(bool hasSwapped, quint64 changeNumber) {
    if (changeNumber != stillSince_) {
        stillSince_ = changeNumber;
        stillRefreshes_ = 0;
    }
    const bool isStill =
        !hasSwapped && std::all_of(decks_.begin(), decks_.end(), [](const auto& deck) {
            return !deck->isActive() || deck->standsStill();
        });
    if (!isStill) {
        stillRefreshes_ = 0;
        return;
    }
    if (++stillRefreshes_ == stillRefreshesBeforeRest)
        QMetaObject::invokeMethod(
            this, [this, changeNumber] { restUnlessChanged(changeNumber); }, Qt::QueuedConnection);
}

// The decks' layers at their opacities in the picture shown at `shownTime`. A switch of decks not
// yet settled fades each deck from where its own fade stood at the switch, the master at full
// and the idle image gone, as the main thread's playback state will once it takes the switch
// over.
void PlayerSurface::layDecks(double shownTime,
                             const std::optional<FastDeckSwitch::Switch>& deckSwitch) {
    layers_.clear();
    laidDecks_.clear();
    for (size_t index = 0; index < decks_.size(); ++index) {
        const SimplePlayerView& deck = *decks_[index];
        laidDecks_.push_back({deck.isActive(), deck.standsStill()});
        float opacity = deck.layerOpacityAt(shownTime);
        if (deckSwitch) {
            const OpacityFade fade{deck.opacityFade().at(deckSwitch->startTime),
                                   deckSwitch->deck == int(index) ? 1.0 : 0.0,
                                   deckSwitch->startTime, deckSwitch->duration};
            opacity = float(fade.at(shownTime));
        }
        layers_.push_back({deck.pictureTexture(), opacity, true, {}});
    }
}

// A framebuffer made anew (its first picture, a new size) has a texture of its own. The opacities
// stay as they were laid before the decks drew: a deck handed over meanwhile, which may not have
// drawn yet, comes in at the next refresh.
void PlayerSurface::takeDeckPictures() {
    for (size_t index = 0; index < decks_.size(); ++index)
        layers_[index].texture = decks_[index]->pictureTexture();
}

void PlayerSurface::deliverGrabs(Shared& state) {
    if (state.grabs.empty())
        return;
    QImage picture(state.pixelSize, QImage::Format_RGBA8888);
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, composite_.framebuffer());
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_->glReadPixels(0, 0, picture.width(), picture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                      picture.bits());
    picture.mirror(); // GL reads the bottom row first
    for (auto& done : state.grabs)
        runOnMainThread([done = std::move(done), picture] { done(picture); });
}

// No composite yet (the window server has not given the window its size): the grabs wait for
// the first one, ahead of any asked meanwhile.
void PlayerSurface::keepGrabsForNextComposite(Shared& state) {
    if (state.grabs.empty())
        return;
    std::lock_guard lock(sharedMutex_);
    state.grabs.insert(state.grabs.end(), std::make_move_iterator(shared_.grabs.begin()),
                       std::make_move_iterator(shared_.grabs.end()));
    shared_.grabs.swap(state.grabs);
}

void PlayerSurface::uploadIdleImage(const Shared& state) {
    if (state.idleImageVersion == uploadedIdleVersion_)
        return;
    uploadedIdleVersion_ = state.idleImageVersion;
    if (idleTexture_)
        gl_->glDeleteTextures(1, &idleTexture_);
    idleTexture_ = 0;
    idleImageSize_ = state.idleImage.size();
    if (state.idleImage.isNull())
        return;
    gl_->glGenTextures(1, &idleTexture_);
    gl_->glBindTexture(GL_TEXTURE_2D, idleTexture_);
    gl_->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, state.idleImage.width(),
                        state.idleImage.height());
    gl_->glPixelStorei(GL_UNPACK_ROW_LENGTH, int(state.idleImage.bytesPerLine() / 4));
    gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, state.idleImage.width(), state.idleImage.height(),
                         GL_RGBA, GL_UNSIGNED_BYTE, state.idleImage.constBits());
    gl_->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->glBindTexture(GL_TEXTURE_2D, 0);
}

// Whether the swap waits for the screen's refresh is found out once the window shows: for a
// few refreshes the link runs free, paced only by the swap. When the swap then takes a good
// part of each refresh period, it waits for the screen, and it keeps pacing the link; when the
// link spins faster than the screen (an X server without vsync), the link goes back to its own
// deadlines at the refresh rate.
void PlayerSurface::probeSwap(bool isExposed, double refreshStart, double swapSeconds) {
    if (swapProbe_ == SwapProbe::done)
        return;
    if (!isExposed) {
        if (swapProbe_ == SwapProbe::running)
            link_->setPacedBySwap(false);
        swapProbe_ = SwapProbe::pending;
        return;
    }
    if (swapProbe_ == SwapProbe::pending) {
        swapProbe_ = SwapProbe::running;
        swapSamples_.clear();
        link_->setPacedBySwap(true);
        return;
    }
    swapSamples_.push_back({refreshStart, swapSeconds});
    if (swapSamples_.size() < swapSampleCount)
        return;
    std::vector<double> intervals, swaps;
    for (size_t index = 1; index < swapSamples_.size(); ++index)
        intervals.push_back(swapSamples_[index].first - swapSamples_[index - 1].first);
    for (const auto& sample : swapSamples_)
        swaps.push_back(sample.second);
    const double period = 1.0 / link_->refreshRate();
    const double interval = median(intervals), swap = median(swaps);
    const bool isPacedBySwap = interval >= 0.75 * period && swap >= 0.3 * period;
    link_->setPacedBySwap(isPacedBySwap);
    swapProbe_ = SwapProbe::done;
    qCInfo(Log::render).nospace() << "[PlayerSurface] Swaps take " << swap * 1000 << " ms of "
                                  << interval * 1000 << " ms: paced by "
                                  << (isPacedBySwap ? "the swap" : "its own deadlines");
}

void PlayerSurface::tearDownRenderThread() {
    if (gl_) {
        for (const auto& deck : decks_)
            deck->releaseGpuResources(gl_);
        if (renderPresenter_)
            renderPresenter_->release(gl_);
        if (renderMirror_)
            renderMirror_->release(gl_);
        renderMirror_.reset();
        for (auto& picture : shownMirrorPictures_)
            picture.reset();
        compositor_.release(gl_);
        composite_.release(gl_);
        if (idleTexture_)
            gl_->glDeleteTextures(1, &idleTexture_);
        idleTexture_ = 0;
        context_->doneCurrent();
        gl_ = nullptr;
    }
    if (context_)
        context_->moveToThread(QCoreApplication::instance()->thread());
}
