#pragma once

#include "render/SimplePlayerView.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class EffectManager;
class PlayerSurface;
class VideoPlayerModel;

// Hands a player surface the two decks of the video player model as the playback state says:
// each deck's source, its opacity (the master opacity times the deck's crossfade, which the
// surface follows picture by picture on the model's clock) and whether it draws and runs, plus
// the idle image and its opacity. The output window and the live preview both show the decks
// through one of these, so they show them alike.
//
// A trigger changes several properties of the playback state at once: the decks are taken again
// once, after the change is complete. While a crossfade runs they are taken again every few
// milliseconds, so a deck that fades out stops drawing as soon as it falls to the threshold.
// Main thread.
class PlaybackDeckFeed : public QObject {
    Q_OBJECT

public:
    struct Look {
        std::shared_ptr<EffectManager> effectManager;
        // A deck whose opacity is above this counts as on screen.
        double renderActivityThreshold = 0;
        // Preview pacing: at most 30 drawn pictures a second, one pixel per point.
        bool isPreview = false;
    };

    PlaybackDeckFeed(VideoPlayerModel& videoModel, Look look, QObject* parent = nullptr);

    // Each deck's description for the playback state now (deck A first).
    std::vector<SimplePlayerView::Description> descriptions() const;
    // Feeds this surface from now on (its decks are made from descriptions()).
    void attach(PlayerSurface& surface);

    // Draw the frames another view has already pulled from the sources, never pull them.
    void setUsesCachedFramesOnly(bool isCachedOnly);
    bool usesCachedFramesOnly() const { return usesCachedFramesOnly_; }
    // Off: no deck runs, whatever the playback says (the view is not on screen).
    void setIsShown(bool isShown);
    bool isShown() const { return isShown_; }

    // Takes the decks again once the present change is complete.
    void scheduleUpdate();

Q_SIGNALS:
    // The surface was handed the decks and the idle image again.
    void updated();

private:
    void update();

    VideoPlayerModel& videoModel_;
    const Look look_;
    PlayerSurface* surface_ = nullptr;
    bool usesCachedFramesOnly_ = false;
    bool isShown_ = true;
    bool isUpdatePending_ = false;
    qint64 idleImageKey_ = -1;
    // Takes the deck rules again while a crossfade runs.
    static constexpr int crossfadeCheckMs = 16;
    QTimer crossfadeTimer_;
};
