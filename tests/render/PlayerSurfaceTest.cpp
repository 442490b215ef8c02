// Player surfaces on the X server: their own render thread and display link, decks, compositor.
#include "render/PlayerSurface.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaPlayer.h"
#include "render/CompositePublisher.h"
#include "render/EffectManager.h"
#include "render/SharedRenderObjects.h"
#include "render/SurfacePresenter.h"
#include "render/VideoEffect.h"
#include "render/VideoTextureSource.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/OffscreenTarget.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QOpenGLFunctions_4_3_Core>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using PictureMeasure::rgb;

QImage grab(PlayerSurface& surface) {
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    EXPECT_TRUE(waitUntil([&] { return !picture.isNull(); }));
    return picture;
}

std::shared_ptr<StillTextureSource> solidSource(QColor colour) {
    QImage image(32, 18, QImage::Format_RGBA8888);
    image.fill(colour);
    return std::make_shared<StillTextureSource>(StillTextureSource::picture(image));
}

SimplePlayerView::Description deck(std::shared_ptr<TextureSource> source, float opacity = 1,
                                   bool isActive = true) {
    SimplePlayerView::Description description;
    description.textureSource = std::move(source);
    description.layerOpacity = opacity;
    description.isActive = isActive;
    return description;
}

void near(const std::vector<int>& drawn, const std::vector<int>& expected, int tolerance,
          const char* what) {
    for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(drawn[channel], expected[channel], tolerance) << what << " channel " << channel;
}

bool isNear(const std::vector<int>& drawn, const std::vector<int>& expected, int tolerance) {
    for (size_t channel = 0; channel < 3; ++channel)
        if (std::abs(drawn[channel] - expected[channel]) > tolerance)
            return false;
    return true;
}

// Deck changes and idle-image changes reach the render thread apart, so a picture in between
// may show some of them: wait for the whole change before checking the picture.
bool showsSoon(PlayerSurface& surface, int x, int y, const std::vector<int>& expected,
               int tolerance) {
    return waitUntil([&] { return isNear(rgb(grab(surface), x, y), expected, tolerance); });
}

} // namespace

TEST(PlayerSurfaceTest, AClipPlaysThroughPlayerSourceRendererAndCompositorWithEffectsOn) {
    // The left half of the clip changes with every frame (red rises by 2 a frame); the right
    // half is another colour, which the mirror hides.
    ClipMaker clips;
    const QString path = clips.make(ClipMaker::Spec().size(320, 180).rate("10").seconds(9).graph(
        "color=c=black:size=%1:rate=%2,format=gbrp,geq=r='if(lt(X,W/2),20+2*N,200)':"
        "g='if(lt(X,W/2),90,30)':b='if(lt(X,W/2),160,220)'"));
    ASSERT_FALSE(path.isEmpty());
    auto player = MediaTesting::silentPlayer();
    auto source = makeMainThreadShared<VideoTextureSource>(player);
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);
    manager->effect<InvertEffect>().setIsOn(true);
    manager->effect<MirrorEffect>().setIsOn(true);
    manager->effect<HueShiftEffect>().setIsOn(true);
    manager->effect<HueShiftEffect>().setShift(1.0f /
                                               3); // a third of a turn: (r, g, b) becomes (b, r, g)
    manager->effect<ZoomEffect>().setIsOn(true);
    manager->effect<ZoomEffect>().setAmount(0.3f);

    auto description = deck(source);
    description.effectManager = manager;
    PlayerSurface surface({description}, false);
    surface.resize(320, 180);
    surface.show();
    MediaTesting::load(*player, path);
    ASSERT_TRUE(MediaTesting::preroll(*player));
    player->play();

    // Inverted, then turned: (255 - r, 165, 95) becomes (95, 255 - r, 165).
    QImage picture;
    ASSERT_TRUE(waitUntil([&] {
        picture = grab(surface);
        return std::abs(rgb(picture, 80, 90)[0] - 95) < 10;
    })) << "the clip shows";
    int previousGreen = 256;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // The next frame of the clip: the green of the left half falls.
        ASSERT_TRUE(waitUntil([&] {
            picture = grab(surface);
            return rgb(picture, 80, 90)[1] < previousGreen;
        }));
        const auto left = rgb(picture, 80, 90), right = rgb(picture, 240, 90);
        near(left, {95, left[1], 165}, 8, "left");
        near(right, left, 4, "the right half mirrors the left");
        EXPECT_GE(left[1], 235 - 2 * 89 - 6);
        previousGreen = left[1];
    }
    surface.shutdown();
}

TEST(PlayerSurfaceTest, TheCompositorBlendsTheDecksAndTheIdleImageOverBlack) {
    auto red = solidSource(Qt::red), blue = solidSource(Qt::blue);
    PlayerSurface surface({deck(red, 1), deck(blue, 0.5f)}, false);
    surface.resize(160, 90);
    surface.show();
    EXPECT_TRUE(showsSoon(surface, 80, 45, {127, 0, 128}, 2));
    near(rgb(grab(surface), 80, 45), {127, 0, 128}, 2, "blue at half over red");

    surface.updateDecks({deck(red, 0.25f), deck(blue, 0)});
    EXPECT_TRUE(showsSoon(surface, 80, 45, {64, 0, 0}, 2));
    near(rgb(grab(surface), 80, 45), {64, 0, 0}, 2, "red at a quarter over black");

    // A square image fits inside the wide surface: bands beside it show the decks.
    QImage idle(20, 20, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    surface.setIdleImage(idle);
    surface.setIdleImageOpacity(1);
    EXPECT_TRUE(showsSoon(surface, 80, 45, {0, 255, 0}, 1));
    const QImage picture = grab(surface);
    near(rgb(picture, 80, 45), {0, 255, 0}, 1, "the idle image");
    near(rgb(picture, 10, 45), {64, 0, 0}, 2, "beside the idle image");
    surface.shutdown();
}

// At launch the decks are made while the warm-up still makes the shared GPU objects: they draw
// once the objects are there.
TEST(PlayerSurfaceTest, ADeckMadeWhileTheGpuWarmsUpDrawsOnceTheSharedObjectsAreMade) {
    GpuWarmUp warmUp;
    PlayerSurface surface({deck(solidSource(Qt::red))}, false);
    surface.resize(160, 90);
    surface.show();
    EXPECT_TRUE(showsSoon(surface, 80, 45, {255, 0, 0}, 2));
    EXPECT_TRUE(SharedRenderObjects::instance().isReady());
    surface.shutdown();
}

// What the window shows now, read from the display.
QImage shownPicture(PlayerSurface& surface) {
    return surface.screen()
        ->grabWindow(surface.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool windowShowsSoon(PlayerSurface& surface, const std::vector<int>& expected, bool isLoneDeck,
                     int timeoutMilliseconds = 15000) {
    return waitUntil(
        [&] {
            const QImage shown = shownPicture(surface);
            const std::vector<int> centre{qRed(shown.pixel(80, 45)), qGreen(shown.pixel(80, 45)),
                                          qBlue(shown.pixel(80, 45))};
            return surface.drewLoneDeck() == isLoneDeck && isNear(centre, expected, 3);
        },
        timeoutMilliseconds);
}

// One opaque deck alone is drawn straight into the window in one pass; a crossfade goes through
// the compositor, and the lone deck after it straight again, each picture as it should be.
TEST(PlayerSurfaceTest, ALoneOpaqueDeckIsDrawnStraightIntoTheWindowAndACrossfadeIsComposited) {
    auto red = solidSource(Qt::red), blue = solidSource(Qt::blue);
    PlayerSurface surface({deck(red, 1), deck(blue, 0)}, false);
    surface.resize(160, 90);
    surface.show();
    EXPECT_TRUE(windowShowsSoon(surface, {255, 0, 0}, true)) << "red alone, straight";

    surface.updateDecks({deck(red, 1), deck(blue, 0.5f)});
    EXPECT_TRUE(windowShowsSoon(surface, {127, 0, 128}, false)) << "blue at half over red";

    surface.updateDecks({deck(red, 0), deck(blue, 1)});
    EXPECT_TRUE(windowShowsSoon(surface, {0, 0, 255}, true)) << "blue alone, straight";

    surface.updateDecks({deck(red, 0), deck(blue, 0.25f)});
    EXPECT_TRUE(windowShowsSoon(surface, {0, 0, 64}, false)) << "a deck fading to black";
    surface.shutdown();
}

TEST(PlayerSurfaceTest, TheLinkRunsWhileADeckIsActiveAndTheLastPictureStays) {
    auto red = solidSource(Qt::red);
    PlayerSurface surface({deck(red, 1, false), deck(red, 1, false)}, false);
    EXPECT_FALSE(surface.isDisplayLinkRunning());
    surface.resize(64, 36);
    surface.show();
    surface.updateDecks({deck(red, 1, false), deck(red, 1, true)});
    EXPECT_TRUE(surface.isDisplayLinkRunning());
    ASSERT_TRUE(waitUntil([&] { return red->frameCount() > 0; }));

    surface.updateDecks({deck(red, 1, false), deck(red, 1, false)});
    EXPECT_FALSE(surface.isDisplayLinkRunning());
    const int frames = red->frameCount();
    near(rgb(grab(surface), 32, 18), {255, 0, 0}, 1, "the last picture");
    EXPECT_EQ(red->frameCount(), frames) << "a stopped link draws no deck";

    surface.shutdown();
    EXPECT_FALSE(surface.isDisplayLinkRunning());
    EXPECT_FALSE(surface.hasRenderThread());
}

// A black output (every active deck without a picture to come) lets its link rest, and wakes
// for the next deck handed over and for a change of the surface's own picture.
TEST(PlayerSurfaceTest, TheLinkRestsWhileNoActiveDeckHasAPictureAndWakesForAChange) {
    PlayerSurface surface({deck(nullptr), deck(nullptr, 1, false)}, false);
    surface.resize(64, 36);
    surface.show();
    EXPECT_TRUE(surface.isDisplayLinkRunning());
    ASSERT_TRUE(waitUntil([&] { return !surface.isDisplayLinkRunning(); }));

    QImage green(4, 4, QImage::Format_RGBA8888);
    green.fill(Qt::green);
    surface.setIdleImage(green);
    EXPECT_TRUE(surface.isDisplayLinkRunning()) << "a change of the surface wakes the link";
    EXPECT_TRUE(showsSoon(surface, 32, 18, {0, 255, 0}, 1));
    ASSERT_TRUE(waitUntil([&] { return !surface.isDisplayLinkRunning(); }));

    surface.setIdleImageOpacity(0);
    auto red = solidSource(Qt::red);
    surface.updateDecks({deck(nullptr), deck(red)});
    EXPECT_TRUE(surface.isDisplayLinkRunning()) << "a deck handed over wakes the link";
    EXPECT_TRUE(showsSoon(surface, 32, 18, {255, 0, 0}, 1));
    const int frames = red->frameCount();
    EXPECT_TRUE(waitUntil([&] { return red->frameCount() > frames + 30; }));
    EXPECT_TRUE(surface.isDisplayLinkRunning()) << "a deck with a picture keeps the link running";
    surface.shutdown();
}

// Waiting with a song armed (a hidden deck with a picture), the link rests too; a switch of
// decks fired on another thread wakes it, and the deck draws without the main thread.
TEST(PlayerSurfaceTest, ARestingLinkWakesForASwitchOfDecksFiredOnAnotherThread) {
    auto red = solidSource(Qt::red);
    SimplePlayerView::Description armed = deck(red);
    armed.isVisible = false;
    PlayerSurface surface({deck(nullptr), armed}, false);
    auto deckSwitch = std::make_shared<FastDeckSwitch>();
    surface.setDeckSwitch(deckSwitch);
    surface.resize(64, 36);
    surface.show();
    ASSERT_TRUE(waitUntil([&] { return !surface.isDisplayLinkRunning(); }));
    EXPECT_EQ(red->frameCount(), 0);

    std::thread([&] { deckSwitch->fire(1, HostClock::seconds(), 0); }).join();
    EXPECT_TRUE(surface.isDisplayLinkRunning());
    EXPECT_TRUE(waitUntil([&] { return red->frameCount() > 0; }));
    near(rgb(grab(surface), 32, 18), {255, 0, 0}, 1, "the switched-in deck");
    surface.shutdown();
}

TEST(PlayerSurfaceTest, AGrabAskedBeforeTheWindowHasItsSizeIsAnsweredOnceItHasIt) {
    auto red = solidSource(Qt::red);
    PlayerSurface surface({deck(red)}, false);
    surface.resize(64, 36);
    surface.show(); // the size arrives later, with the window server's answer
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    // Without events the main thread cannot take the size in; meanwhile the render thread
    // refreshes several times without it.
    QThread::msleep(100);
    ASSERT_TRUE(waitUntil([&] { return !picture.isNull(); }));
    EXPECT_EQ(picture.size(), QSize(64, 36) * surface.devicePixelRatio());
    surface.shutdown();
}

namespace {

// The colour at the centre of a composite, read back on the render thread.
QColor centreOf(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) {
    std::vector<uint8_t> pixels(size_t(size.width() * size.height() * 4));
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    const size_t centre = size_t((size.height() / 2 * size.width() + size.width() / 2) * 4);
    return QColor(pixels[centre], pixels[centre + 1], pixels[centre + 2]);
}

// Reads the centre of each published composite back on the render thread.
struct CentrePublisher : CompositePublisher {
    bool isPublishing() const override { return isOn; }
    void publish(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) override {
        centreRed = centreOf(gl, texture, size).red();
        publishedSize = size;
        ++count;
    }
    std::atomic<bool> isOn{false};
    std::atomic<int> count{0};
    std::atomic<int> centreRed{0};
    QSize publishedSize;
};

// Waits until no composite has been published for a while.
bool publishingSettles(const CentrePublisher& publisher) {
    return waitUntil([&] {
        const int before = publisher.count;
        waitUntil([] { return false; }, 250);
        return publisher.count == before;
    });
}

} // namespace

TEST(PlayerSurfaceTest, EveryCompositeGoesToThePublisherWhileItPublishes) {
    auto red = solidSource(Qt::red);
    auto publisher = std::make_shared<CentrePublisher>();
    PlayerSurface surface({deck(red)}, false);
    surface.setCompositePublisher(publisher);
    surface.resize(64, 36);
    surface.show();
    ASSERT_TRUE(waitUntil([&] { return red->frameCount() > 2; }));
    EXPECT_EQ(publisher->count, 0) << "nothing goes out while no one listens";

    publisher->isOn = true;
    ASSERT_TRUE(waitUntil([&] { return publisher->count > 0; }))
        << "a listener that comes gets the picture as it stands";
    EXPECT_EQ(publisher->centreRed, 255);
    QImage blue(32, 18, QImage::Format_RGBA8888);
    blue.fill(Qt::blue);
    red->setPicture(StillTextureSource::picture(blue));
    ASSERT_TRUE(waitUntil([&] { return publisher->centreRed == 0; }));
    surface.shutdown();
    EXPECT_EQ(publisher->publishedSize, QSize(64, 36) * surface.devicePixelRatio());
}

// A running link whose decks stand still draws nothing: no deck draws, no composite is made,
// nothing is swapped, until something on the surface changes.
TEST(PlayerSurfaceTest, AStillPictureIsComposedOnceAndAgainOnlyWhenSomethingChanges) {
    auto red = solidSource(Qt::red);
    auto publisher = std::make_shared<CentrePublisher>();
    publisher->isOn = true;
    PlayerSurface surface({deck(red)}, false);
    surface.setCompositePublisher(publisher);
    surface.resize(64, 36);
    surface.show();
    ASSERT_TRUE(waitUntil([&] { return publisher->count > 0; }));
    ASSERT_TRUE(publishingSettles(*publisher));
    EXPECT_TRUE(surface.isDisplayLinkRunning());
    const int composites = publisher->count;

    surface.setIdleImageOpacity(0.5f);
    ASSERT_TRUE(waitUntil([&] { return publisher->count > composites; }));
    ASSERT_TRUE(publishingSettles(*publisher));
    EXPECT_EQ(publisher->count, composites + 1) << "one composite for one change";

    surface.updateDecks({deck(red, 0.5f)});
    EXPECT_TRUE(waitUntil([&] { return std::abs(publisher->centreRed - 128) <= 2; }))
        << "a new opacity is composed";
    surface.shutdown();
}

namespace {

// The surface's publisher, which never publishes: the surface asks it once a refresh, right
// after laying the decks. It counts those refreshes and, when asked to, holds the render thread
// there until the main thread lets it go (two seconds at the most).
class RefreshWatch final : public CompositePublisher {
public:
    bool isPublishing() const override {
        std::unique_lock lock(mutex_);
        ++refreshes_;
        if (std::exchange(isHoldWanted_, false)) {
            isHolding_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(2), [this] { return !isHolding_; });
            isHolding_ = false;
        }
        return false;
    }
    void publish(QOpenGLFunctions_4_3_Core*, GLuint, QSize) override {}

    int refreshes() const {
        std::lock_guard lock(mutex_);
        return refreshes_;
    }
    // Holds the next refresh once it has laid the decks; false when none came in time.
    bool holdNextRefresh() {
        std::unique_lock lock(mutex_);
        isHoldWanted_ = true;
        return changed_.wait_for(lock, std::chrono::seconds(15), [this] { return isHolding_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        isHolding_ = false;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int refreshes_ = 0;
    mutable bool isHoldWanted_ = false;
    mutable bool isHolding_ = false;
};

// A still picture whose deck, while asked to hold, holds the main thread in the middle of its
// hand-over until the surface has laid its decks once more (two seconds at the most).
class HandOverHold final : public StillTextureSource {
public:
    HandOverHold(VideoFrame picture, const RefreshWatch& watch)
        : StillTextureSource(std::move(picture)), watch_(watch) {}
    // The deck asks this of its source on the main thread with every hand-over.
    bool needsFPSUpdate() const override {
        if (isHolding) {
            const int seen = watch_.refreshes();
            const double end = HostClock::seconds() + 2;
            while (watch_.refreshes() == seen && HostClock::seconds() < end)
                QThread::msleep(1);
        }
        return StillTextureSource::needsFPSUpdate();
    }
    bool isHolding = false;

private:
    const RefreshWatch& watch_;
};

// Presents nothing; reads the centre of every picture that goes through the compositor.
class CompositeWatch final : public SurfacePresenter {
public:
    void present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint, QSize size) override {
        const QColor centre = centreOf(gl, composite, size);
        std::lock_guard lock(mutex_);
        centres_.push_back(centre);
    }
    bool drawsCompositeAsItIs() const override { return true; }
    void release(QOpenGLFunctions_4_3_Core*) override {}

    // The composites since the last call.
    std::vector<QColor> takeCentres() {
        std::lock_guard lock(mutex_);
        return std::exchange(centres_, {});
    }

private:
    std::mutex mutex_;
    std::vector<QColor> centres_;
};

// Whether the colour is one of the decks' (the composite blends them over black).
bool isDeckColour(const QColor& colour, std::initializer_list<QColor> decks) {
    return std::any_of(decks.begin(), decks.end(), [&](const QColor& deck) {
        return isNear({colour.red(), colour.green(), colour.blue()},
                      {deck.red(), deck.green(), deck.blue()}, 2);
    });
}

// A cut as the output hands it over: the outgoing deck hidden and gone, the armed one shown.
std::vector<SimplePlayerView::Description> cutTo(std::shared_ptr<TextureSource> outgoing,
                                                 std::shared_ptr<TextureSource> incoming) {
    auto gone = deck(std::move(outgoing), 0, false);
    gone.isVisible = false;
    return {gone, deck(std::move(incoming), 1)};
}

// A stage output whose deck A shows `shown` alone while deck B holds `armed`, hidden; its
// refreshes and the pictures that go through its compositor are watched.
struct WatchedStage {
    WatchedStage(std::shared_ptr<TextureSource> shown, std::shared_ptr<TextureSource> armed,
                 std::shared_ptr<RefreshWatch> refreshWatch)
        : refreshes(std::move(refreshWatch)), surface(decks(shown, armed), false) {
        surface.setCompositePublisher(refreshes);
        surface.setPresenter(composites);
        surface.resize(160, 90);
        surface.show();
    }
    ~WatchedStage() { surface.shutdown(); }

    // The first picture shows once the effect program is built: on a busy machine, after tens
    // of seconds.
    bool showsFirst(const std::vector<int>& colour) {
        return windowShowsSoon(surface, colour, true, 90000);
    }

    static std::vector<SimplePlayerView::Description> decks(std::shared_ptr<TextureSource> shown,
                                                            std::shared_ptr<TextureSource> armed) {
        auto standby = deck(std::move(armed), 0);
        standby.isVisible = false;
        return {deck(std::move(shown), 1), standby};
    }
    // Every picture composed since the last call showed one of the colours.
    void expectComposedOnly(std::initializer_list<QColor> colours) {
        for (const QColor& centre : composites->takeCentres())
            EXPECT_TRUE(isDeckColour(centre, colours)) << centre.name().toStdString();
    }

    std::shared_ptr<RefreshWatch> refreshes;
    std::shared_ptr<CompositeWatch> composites = std::make_shared<CompositeWatch>();
    PlayerSurface surface;
};

} // namespace

// The decks of a cut are handed over in one step: a refresh that comes while the main thread is
// in the middle of the hand-over waits for it, and never composes the outgoing deck already gone
// with the incoming one not yet there (black).
TEST(PlayerSurfaceTest, ACutIsHandedOverInOneStepAndNoRefreshComposesHalfOfIt) {
    auto watch = std::make_shared<RefreshWatch>();
    QImage image(32, 18, QImage::Format_RGBA8888);
    image.fill(Qt::blue);
    auto red = solidSource(Qt::red);
    auto blue = std::make_shared<HandOverHold>(StillTextureSource::picture(image), *watch);
    WatchedStage stage(red, blue, watch);
    ASSERT_TRUE(stage.showsFirst({255, 0, 0}));
    stage.composites->takeCentres();

    blue->isHolding = true;
    stage.surface.updateDecks(cutTo(red, blue));
    blue->isHolding = false;
    EXPECT_TRUE(windowShowsSoon(stage.surface, {0, 0, 255}, true));
    stage.expectComposedOnly({Qt::red, Qt::blue});
}

// A refresh draws the decks as it laid them: a cut handed over after the decks were laid shows
// from the next refresh on, and this one neither composes the outgoing deck (its framebuffer holds
// no picture of late, while the deck was drawn straight into the window) nor black.
TEST(PlayerSurfaceTest, ARefreshDrawsTheDecksAsItLaidThemWhenACutComesBetween) {
    auto shown = solidSource(Qt::red), blue = solidSource(Qt::blue);
    WatchedStage stage(shown, blue, std::make_shared<RefreshWatch>());
    ASSERT_TRUE(stage.showsFirst({255, 0, 0}));
    QImage green(32, 18, QImage::Format_RGBA8888);
    green.fill(Qt::green);
    shown->setPicture(StillTextureSource::picture(green));
    ASSERT_TRUE(windowShowsSoon(stage.surface, {0, 255, 0}, true));
    stage.composites->takeCentres();

    ASSERT_TRUE(stage.refreshes->holdNextRefresh());
    stage.surface.updateDecks(cutTo(shown, blue));
    stage.refreshes->release();
    EXPECT_TRUE(windowShowsSoon(stage.surface, {0, 0, 255}, true));
    stage.expectComposedOnly({Qt::green, Qt::blue});
}
