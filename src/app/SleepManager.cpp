#include "app/SleepManager.h"

#include "platform/AppIdentity.h"
#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>

#include <sys/prctl.h>

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepManager::SleepManager()
    : SleepManager(QDBusConnection::sessionBus(), QDBusConnection::systemBus()) {}

SleepManager::SleepManager(QDBusConnection sessionBus, QDBusConnection systemBus)
    : sessionBus_(std::move(sessionBus)), systemBus_(std::move(systemBus)) {
    // Latency matters on stage: the smallest timer slack for this thread and for every thread
    // started from it afterwards (the managers made after this one start theirs).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    QMetaObject::invokeMethod(this, &SleepManager::enable, Qt::QueuedConnection);
}

SleepManager::~SleepManager() {
    if (activity_.screenSaverCookie && sessionBus_.isConnected()) {
        auto message = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
        message << *activity_.screenSaverCookie;
        sessionBus_.send(message);
    }
    // The logind inhibitor ends when its descriptor closes, with the member.
    qCDebug(Log::general) << "SleepManager deinitialized.";
}

QString SleepManager::reason() {
    return appDisplayName() + QStringLiteral(" Live Performance");
}

void SleepManager::enable() {
    if (activity_.isHeld() || pendingAnswers_ > 0)
        return;
    failures_.clear();

    auto screenSaver = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    screenSaver << appDisplayName() << reason();
    ask(sessionBus_, screenSaver, QStringLiteral("screen saver"),
        [this](const QVariant& cookie) { activity_.screenSaverCookie = cookie.toUInt(); });

    auto logind = QDBusMessage::createMethodCall(logindService, logindPath, logindInterface,
                                                 QStringLiteral("Inhibit"));
    logind << QStringLiteral("idle") << appDisplayName() << reason() << QStringLiteral("block");
    ask(systemBus_, logind, QStringLiteral("logind"), [this](const QVariant& descriptor) {
        activity_.idleInhibitor = qdbus_cast<QDBusUnixFileDescriptor>(descriptor);
    });

    if (pendingAnswers_ == 0)
        answerArrived();
}

void SleepManager::ask(const QDBusConnection& bus, const QDBusMessage& request,
                       const QString& service, std::function<void(const QVariant&)> keep) {
    if (!bus.isConnected()) {
        failures_ << QStringLiteral("%1: no D-Bus connection").arg(service);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    ++pendingAnswers_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, service, keep = std::move(keep)] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    keep(reply.arguments().constFirst());
                else
                    failures_ << QStringLiteral("%1: %2").arg(service, watcher->error().message());
                --pendingAnswers_;
                answerArrived();
            });
}

void SleepManager::answerArrived() {
    if (pendingAnswers_ > 0)
        return;
    if (!activity_.isHeld()) {
        qCWarning(Log::general).noquote()
            << QStringLiteral("Sleep prevention unavailable (%1); the display or the system "
                              "may go to sleep during the show.")
                   .arg(failures_.join(QStringLiteral("; ")));
        return;
    }
    for (const QString& failure : std::as_const(failures_))
        qCDebug(Log::general).noquote() << "Sleep prevention partly unavailable:" << failure;
    isActive_ = true;
    Q_EMIT isActiveChanged(true);
    qCInfo(Log::general) << "Sleep prevention activated: Display and system sleep disabled.";
}
