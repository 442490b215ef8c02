/*
 * Asks two D-Bus services to keep the desktop awake and keeps what they grant. Each request sent
 * raises a counter, and its answer, arriving later through the event loop, stores a result or a
 * failure and lowers the counter again. When the counter is at zero, the collected failures are
 * announced once for the whole round. The cookie and the descriptor live in Requests, so their
 * presence is what tells whether the activity is held.
 */
#include "platform/ProcessActivity.h"

#include "platform/AppIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>

#include <optional>

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

// The buses, what the services handed back, and the answers still awaited.
struct ProcessActivity::Requests {
    Requests(QDBusConnection session, QDBusConnection system)
        : sessionBus(std::move(session)), systemBus(std::move(system)) {}

    QDBusConnection sessionBus;
    QDBusConnection systemBus;
    // The screen saver's cookie, handed back when the activity ends.
    std::optional<uint> screenSaverCookie;
    // logind's inhibitor descriptor, held open: closing it ends the inhibition.
    QDBusUnixFileDescriptor idleInhibitor;
    // Counts requests that were really sent; one refused for lack of a connection goes straight to
    // the failures.
    int pendingAnswers = 0;
    QStringList failures;
};

ProcessActivity::ProcessActivity()
    : requests_(std::make_unique<Requests>(QDBusConnection::sessionBus(),
                                           QDBusConnection::systemBus())) {}

ProcessActivity::ProcessActivity(const QString& sessionBus, const QString& systemBus)
    : requests_(
          std::make_unique<Requests>(QDBusConnection(sessionBus), QDBusConnection(systemBus))) {}

ProcessActivity::~ProcessActivity() {
    // The screen saver knows the inhibition by the cookie alone, so it goes back over the same
    // session bus. Sending does not wait for a reply.
    if (requests_->screenSaverCookie && requests_->sessionBus.isConnected()) {
        auto message = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
        message << *requests_->screenSaverCookie;
        requests_->sessionBus.send(message);
    }
    // The logind inhibitor ends when its descriptor closes, with the requests.
}

// One grant is enough, so after a partial success a further begin does not repeat the request that
// failed.
bool ProcessActivity::isHeld() const {
    return requests_->screenSaverCookie || requests_->idleInhibitor.isValid();
}

void ProcessActivity::begin(const QString& reason) {
    if (isHeld() || requests_->pendingAnswers > 0)
        return;
    // A new round starts only when nothing was granted and nothing is awaited; the failures of the
    // previous round must not be reported again.
    requests_->failures.clear();

    auto screenSaver = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    screenSaver << appDisplayName() << reason;
    ask(requests_->sessionBus, screenSaver, QStringLiteral("screen saver"),
        [this](const QVariant& cookie) { requests_->screenSaverCookie = cookie.toUInt(); });

    auto logind = QDBusMessage::createMethodCall(logindService, logindPath, logindInterface,
                                                 QStringLiteral("Inhibit"));
    logind << QStringLiteral("idle") << appDisplayName() << reason << QStringLiteral("block");
    ask(requests_->systemBus, logind, QStringLiteral("logind"), [this](const QVariant& descriptor) {
        requests_->idleInhibitor = qdbus_cast<QDBusUnixFileDescriptor>(descriptor);
    });

    // With no bus connected, no answer will ever arrive to trigger the report, so it is made here
    // with both failures. With one bus connected the counter is 1, and the report waits for that
    // answer.
    if (requests_->pendingAnswers == 0)
        answerArrived();
}

void ProcessActivity::ask(const QDBusConnection& bus, const QDBusMessage& request,
                          const QString& service, std::function<void(const QVariant&)> keep) {
    if (!bus.isConnected()) {
        requests_->failures << QStringLiteral("%1: no D-Bus connection").arg(service);
        return;
    }
    // The watcher is a child of this object, which is also the context of the connection, so the
    // callback never runs after the activity is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    ++requests_->pendingAnswers;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, service, keep = std::move(keep)] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    keep(reply.arguments().constFirst());
                else
                    requests_->failures
                        << QStringLiteral("%1: %2").arg(service, watcher->error().message());
                // Lowered only after the result is stored, so that receivers of the signal see the
                // final state. With two requests the counter goes from 2 to 1 silently, then to 0,
                // which reports.
                --requests_->pendingAnswers;
                answerArrived();
            });
}

void ProcessActivity::answerArrived() {
    if (requests_->pendingAnswers == 0)
        Q_EMIT answered(requests_->failures);
}
