/*
 * Holds a process activity against sleep for as long as this object lives. The constructor queues
 * enable(), which begins the activity; the outcome comes back as a signal to activityAnswered(),
 * which logs the failures and announces the active state only if the activity is held.
 */
#include "app/SleepManager.h"

#include "platform/AppIdentity.h"
#include "platform/Log.h"
#include "platform/ProcessActivity.h"

#include <sys/prctl.h>

SleepManager::SleepManager() : SleepManager(std::make_unique<ProcessActivity>()) {}

SleepManager::SleepManager(std::unique_ptr<ProcessActivity> activity)
    : activity_(std::move(activity)) {
    // Latency matters on stage: the smallest timer slack for this thread and for every thread
    // started from it afterwards (the managers made after this one start theirs).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    connect(activity_.get(), &ProcessActivity::answered, this, &SleepManager::activityAnswered);
    // Queued, so that begin() runs from the event loop after construction, when the answer is
    // already connected and others have had time to connect to isActiveChanged.
    QMetaObject::invokeMethod(this, &SleepManager::enable, Qt::QueuedConnection);
}

SleepManager::~SleepManager() {
    activity_.reset(); // ends the activity
    qCDebug(Log::general) << "SleepManager deinitialized.";
}

QString SleepManager::reason() {
    return appDisplayName() + QStringLiteral(" Live Performance");
}

void SleepManager::enable() {
    activity_->begin(reason());
}

void SleepManager::activityAnswered(const QStringList& failures) {
    if (!activity_->isHeld()) {
        qCWarning(Log::general).noquote()
            << QStringLiteral("Sleep prevention unavailable (%1); the display or the system "
                              "may go to sleep during the show.")
                   .arg(failures.join(QStringLiteral("; ")));
        return;
    }
    // Failures can come with an activity that is still held; they are logged and the state becomes
    // active all the same.
    for (const QString& failure : failures)
        qCDebug(Log::general).noquote() << "Sleep prevention partly unavailable:" << failure;
    isActive_ = true;
    Q_EMIT isActiveChanged(true);
    qCInfo(Log::general) << "Sleep prevention activated: Display and system sleep disabled.";
}
