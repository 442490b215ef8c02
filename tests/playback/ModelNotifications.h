#pragma once

#include "playback/VideoPlayerModel.h"
#include "support/NotificationCounter.h"

#include <memory>

// Counts the notifications of every observable part of the model.
inline std::unique_ptr<NotificationCounter> countNotifications(VideoPlayerModel& model) {
    return std::make_unique<NotificationCounter>(std::vector<const QObject*>{
        &model.setlist(), &model.access(), &model.settings(), &model.audio(), &model.eventLog(),
        &model.stage(), &model.state(), &model.standby(), &model.project()});
}
