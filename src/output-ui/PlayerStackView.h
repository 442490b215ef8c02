#pragma once

#include "render/SimplePlayerView.h"

#include <QWidget>

#include <vector>

class PlayerSurface;

// A widget that shows decks stacked in one picture: the player surface of a window (the output
// window, the live preview, the song editor's preview), embedded as a native child window.
// Widgets never draw over it (one that must cover it is itself made native, after it); overlays
// belong in its GL picture.
class PlayerStackView : public QWidget {
    Q_OBJECT
public:
    PlayerStackView(const std::vector<SimplePlayerView::Description>& decks, bool isPreview,
                    const Clock& clock = HostClock::shared(), QWidget* parent = nullptr);
    ~PlayerStackView() override;

    PlayerSurface& surface() { return *surface_; }

private:
    PlayerSurface* surface_;
};
