#include "output/PlaybackDeckFeed.h"

#include "output/OutputDeckRules.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VideoPlayerModel.h"
#include "render/PlayerSurface.h"
#include "sources/OverlayManager.h"

PlaybackDeckFeed::PlaybackDeckFeed(VideoPlayerModel& videoModel, Look look, QObject* parent)
    : QObject(parent), videoModel_(videoModel), look_(std::move(look)) {
    const PlaybackState* state = &videoModel_.state();
    for (const auto signal : {&PlaybackState::activeDeckChanged, &PlaybackState::opacityAChanged,
                              &PlaybackState::opacityBChanged, &PlaybackState::masterOpacityChanged,
                              &PlaybackState::logoOpacityChanged, &PlaybackState::isPlayingChanged})
        connect(state, signal, this, &PlaybackDeckFeed::scheduleUpdate);
    const StageState* stage = &videoModel_.stage();
    connect(stage, &StageState::fallbackImageChanged, this, &PlaybackDeckFeed::scheduleUpdate);
    connect(stage, &StageState::hasPlayedAtLeastOnceChanged, this,
            &PlaybackDeckFeed::scheduleUpdate);
    connect(&videoModel_.settings(), &PlaybackSettings::showFallbackAfterFirstPlayChanged, this,
            &PlaybackDeckFeed::scheduleUpdate);
    connect(&videoModel_.standby(), &StandbyDeck::prerolledStandbyDeckChanged, this,
            &PlaybackDeckFeed::scheduleUpdate);
    // A deck's player given another item may have to wake a surface resting on nothing to show.
    for (const ActiveDeck deck : {ActiveDeck::A, ActiveDeck::B})
        connect(videoModel_.decks().player(deck).get(), &MediaPlayer::currentItemChanged, this,
                &PlaybackDeckFeed::scheduleUpdate);
    crossfadeTimer_.setTimerType(Qt::PreciseTimer);
    crossfadeTimer_.setInterval(crossfadeCheckMs);
    connect(&crossfadeTimer_, &QTimer::timeout, this, &PlaybackDeckFeed::update);
}

// The rules take the decks as drawn now: during a crossfade the outgoing deck draws until it has
// faded to the threshold.
std::vector<SimplePlayerView::Description> PlaybackDeckFeed::descriptions() const {
    const PlaybackState& state = videoModel_.state();
    const double now = state.clock().now();
    const OutputDeckRules::Inputs inputs{state.isPlaying(),
                                         state.activeDeck(),
                                         state.drawnDeckOpacity(ActiveDeck::A, now),
                                         state.drawnDeckOpacity(ActiveDeck::B, now),
                                         state.masterOpacity(),
                                         videoModel_.standby().prerolledStandbyDeck()};
    std::vector<SimplePlayerView::Description> descriptions;
    for (const ActiveDeck deck : {ActiveDeck::A, ActiveDeck::B}) {
        const auto rules = OutputDeckRules::deckState(inputs, deck, look_.renderActivityThreshold);
        SimplePlayerView::Description description;
        description.textureSource = videoModel_.decks().textureSource(deck);
        description.effectManager = look_.effectManager;
        description.overlayManager = videoModel_.overlayManager();
        description.isActive = rules.isActive && isShown_;
        description.isPreview = look_.isPreview;
        description.isVisible = rules.isVisible;
        description.layerOpacity = float(state.masterOpacity());
        description.opacityFade = state.deckOpacityFade(deck);
        description.usesCachedFramesOnly = usesCachedFramesOnly_;
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

void PlaybackDeckFeed::attach(PlayerSurface& surface) {
    surface_ = &surface;
    surface_->setDeckSwitch(videoModel_.fastPath().deckSwitch());
    update();
}

// At once, not coalesced: a source another view starts pulling must not be pulled here a moment
// longer.
void PlaybackDeckFeed::setUsesCachedFramesOnly(bool isCachedOnly) {
    usesCachedFramesOnly_ = isCachedOnly;
    update();
}

void PlaybackDeckFeed::setIsShown(bool isShown) {
    isShown_ = isShown;
    scheduleUpdate();
}

void PlaybackDeckFeed::scheduleUpdate() {
    if (isUpdatePending_)
        return;
    isUpdatePending_ = true;
    QMetaObject::invokeMethod(this, &PlaybackDeckFeed::update, Qt::QueuedConnection);
}

void PlaybackDeckFeed::update() {
    isUpdatePending_ = false;
    if (!surface_)
        return;
    const PlaybackState& state = videoModel_.state();
    // While a crossfade runs, the deck rules are taken again every few milliseconds.
    const double now = state.clock().now();
    const bool isCrossfading = state.deckOpacityFade(ActiveDeck::A).isRunning(now) ||
                               state.deckOpacityFade(ActiveDeck::B).isRunning(now);
    if (isCrossfading && !crossfadeTimer_.isActive())
        crossfadeTimer_.start();
    else if (!isCrossfading)
        crossfadeTimer_.stop();

    // Both decks in one step: a refresh between the two would show a cut's outgoing deck gone
    // and its incoming one not yet there, black.
    surface_->updateDecks(descriptions());
    // The decks as handed over now show every switch of decks the main thread has taken over.
    surface_->setSettledDeckSwitch(videoModel_.fastPath().deckSwitch()->settledNumber());

    const StageState& stage = videoModel_.stage();
    const bool showsIdle = stage.showsFallbackImage();
    const qint64 key = showsIdle ? stage.fallbackImage().cacheKey() : 0;
    if (key != idleImageKey_) {
        idleImageKey_ = key;
        surface_->setIdleImage(showsIdle ? stage.fallbackImage() : QImage());
    }
    surface_->setIdleImageOpacity(float(state.logoOpacity()));
    Q_EMIT updated();
}
