#pragma once

#include "services/HealthStatus.h"
#include "services/RemoteControl.h"
#include "services/RemoteLinks.h"

// The remote control over the application's managers: plays, arms and stops songs of the video
// player model, mutes its sound, switches the stage output, and tells the status of them all.
// Each manager is optional: what is missing reads as empty or "not ready".
class PlaybackRemoteControl : public RemoteControl {
public:
    explicit PlaybackRemoteControl(RemoteLinks links = {});

    const RemoteLinks& links() const { return links_; }

    void triggerNote(qint64 note) override;
    bool canArm() const override { return links_.videoModel != nullptr; }
    std::optional<QString> armNote(qint64 note) override;
    void stopPlayback() override;
    std::optional<bool> toggleMute() override;
    std::optional<bool> toggleLive() override;
    std::optional<QByteArray> statusJson() override;
    std::optional<QByteArray> dashboardPage() override;
    void gatherStatus() override;

private:
    const RemoteLinks links_;
    HealthStatus status_;
};
