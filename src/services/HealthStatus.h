#pragma once

#include "services/HealthPayload.h"
#include "services/RemoteLinks.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The status the remote control tells, gathered from the linked managers on the main thread at
// most once per change and read on any thread. The change signals of the managers mark the part
// they tell as changed; `gather` gathers that part anew: the songs, in one pass over the setlist,
// only when the setlist, the armed song or what plays changed. A reader takes the status as last
// gathered, with the clock read then (uptime, time since the last trigger, timestamp), unless
// something changed since it was gathered. Uptime and the age of the last trigger are counted
// on a monotonic clock.
class HealthStatus : public QObject {
    Q_OBJECT

public:
    explicit HealthStatus(RemoteLinks links, QObject* parent = nullptr);
    ~HealthStatus() override;

    // Main thread: the last trigger the remote control received.
    void setLastTrigger(const QString& name);
    // Main thread: gathers anew what changed since it was last gathered.
    void gather();
    // Any thread: the status as last gathered; nothing when something changed since.
    std::optional<HealthPayload> gathered() const;

private:
    struct Gathered {
        HealthPayload payload;
        std::optional<QElapsedTimer> sinceLastTrigger;
    };

    void watchManagers();
    void gatherSongs(HealthPayload& payload) const;
    void gatherOthers(HealthPayload& payload) const;

    const RemoteLinks links_;
    QElapsedTimer sinceStart_;
    std::optional<QString> lastTriggerName_;
    QElapsedTimer sinceLastTrigger_;
    // Set on the main thread when a change is told, cleared by `gather`.
    std::atomic<bool> haveSongsChanged_ = true;
    std::atomic<bool> haveOthersChanged_ = true;
    mutable std::mutex mutex_;
    std::shared_ptr<const Gathered> gathered_; // under the mutex; written on the main thread
};
