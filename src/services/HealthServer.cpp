/*
 * Runs the HTTP listener on a thread of its own and keeps its state, port and switch on the thread
 * of this object. Requests arrive on the listener's thread, are answered there if the router can,
 * and otherwise are queued to this object and their answers queued back. `generation_` ties the
 * delayed work together: each stop and each new listener raises it, and a retry or request that
 * carries an older number is dropped.
 */
#include "services/HealthServer.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "services/HttpListener.h"
#include "services/LocalAddress.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QString enabledKey = QStringLiteral("healthServerEnabled");
const QString portKey = QStringLiteral("healthServerPort");

// The range is tested on the 64-bit value, as a cast first would turn 70000 into 4464. A stored 0
// is kept and refused later by start().
quint16 storedPort(const UserDefaults& defaults) {
    const std::optional<qint64> stored = defaults.integerValue(portKey);
    if (!stored || *stored < 0 || *stored > 65535)
        return HealthServer::defaultPort;
    return quint16(*stored);
}

} // namespace

// Only reads the settings; nothing listens until startIfEnabled() or a setter is called.
HealthServer::HealthServer(UserDefaults& defaults, RemoteControl& control, QObject* parent)
    : QObject(parent), defaults_(defaults), token_(defaults), router_(control, token_),
      isEnabled_(defaults.boolForKey(enabledKey)), port_(storedPort(defaults)) {}

// The listener's callback uses this object and its router, so its thread has to end before the
// members go.
HealthServer::~HealthServer() {
    dropListener();
}

void HealthServer::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    defaults_.setBool(enabledKey, isEnabled);
    Q_EMIT isEnabledChanged();
    stop();
    if (isEnabled)
        start(port_);
}

void HealthServer::setPort(quint16 port) {
    if (port == port_)
        return;
    port_ = port;
    defaults_.setInteger(portKey, port);
    Q_EMIT portChanged();
    Q_EMIT dashboardUrlChanged();
    if (!isEnabled_)
        return;
    stop();
    // The port and the switch are read when the timer fires. After two quick changes both timers
    // start the latest port, and switching off meanwhile cancels the start.
    QTimer::singleShot(restartDelayMilliseconds, this, [this] { startIfEnabled(); });
}

void HealthServer::startIfEnabled() {
    if (!isEnabled_)
        return;
    stop();
    start(port_);
}

void HealthServer::retryIfFailed() {
    // A waiting retry also shows an error state, but with a count above 0; starting then would cut
    // into the running series.
    if (isEnabled_ && state_.kind == State::Kind::error && retryCount_ == 0)
        start(port_);
}

void HealthServer::start(quint16 port) {
    dropListener();
    // Port 0 would listen wherever the system likes, which no address or QR code could name.
    if (port == 0) {
        setState(State::error(QStringLiteral("Invalid port: %1").arg(port)));
        return;
    }
    const int generation = ++generation_;
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("Remote control"));
    // Made without a parent, because Qt does not move an object that has one to another thread.
    auto* listener = new HttpListener(
        [this, generation](HttpConnection& connection, const HttpRequest& request) {
            handle(connection, request, generation);
        });
    listener->moveToThread(thread_.get());
    // Lets the listener be deleted on its own thread as that thread finishes, so no code here
    // deletes it.
    connect(thread_.get(), &QThread::finished, listener, &QObject::deleteLater);
    thread_->start();
    bool isListening = false;
    QString reason;
    // The socket has to be opened on the listener's thread. Blocking until that is done gives the
    // result at once and keeps the captured locals alive; called from that same thread it would
    // deadlock.
    QMetaObject::invokeMethod(
        listener,
        [&] {
            isListening = listener->listen(port);
            reason = listener->errorString();
        },
        Qt::BlockingQueuedConnection);
    if (!isListening) {
        dropListener();
        // Reported from the event loop, as a listener that fails later would be.
        QTimer::singleShot(0, this, [this, generation, port, reason] {
            if (generation == generation_)
                listenerFailed(port, reason);
        });
        return;
    }
    listener_ = listener;
    retryCount_ = 0;
    setState(State::listening(port));
}

void HealthServer::stop() {
    // Makes pending retries and queued requests stale, so none of them acts after the stop.
    ++generation_;
    dropListener();
    setState(State::stopped());
}

void HealthServer::dropListener() {
    if (!thread_)
        return;
    thread_->quit();
    // Destroying a QThread that still runs aborts the program, hence the wait. It blocks this
    // thread, so handle() must never block on it in turn.
    thread_->wait();
    thread_.reset();
    listener_ = nullptr;
}

// Runs on the listener's thread. The generation is only passed along here and compared on the main
// thread, where it changes.
void HealthServer::handle(HttpConnection& connection, const HttpRequest& request,
                          int generation) {
    if (const std::optional<HttpResponse> answer = router_.routeOffMainThread(request)) {
        connection.answer(*answer);
        return;
    }
    // Nothing is done for a listener stopped meanwhile; the answer goes back to the connection's
    // thread, to the client if it waits for it still.
    QMetaObject::invokeMethod(
        this,
        [this, request, generation, waiting = QPointer<HttpConnection>(&connection)] {
            if (generation != generation_)
                return;
            const HttpResponse answer = router_.routeOnMainThread(request);
            QMetaObject::invokeMethod(
                listener_,
                [waiting, answer] {
                    if (waiting)
                        waiting->answer(answer);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// With `retries` at 3, the first failure shows "1/3" and the fourth gives up with the real reason.
// The count then returns to 0, which lets retryIfFailed() begin a new series.
void HealthServer::listenerFailed(quint16 port, const QString& reason) {
    if (retryCount_ >= retries) {
        retryCount_ = 0;
        setState(State::error(reason));
        return;
    }
    ++retryCount_;
    setState(State::error(QStringLiteral("Retrying… (%1/%2)").arg(retryCount_).arg(retries)));
    qCInfo(Log::network(), "HealthServer port %hu busy, retry %d/%d", port, retryCount_, retries);
    const int generation = generation_;
    QTimer::singleShot(retryDelayMilliseconds, this, [this, generation, port] {
        if (generation == generation_ && isEnabled_)
            start(port);
    });
}

QString HealthServer::dashboardUrl() {
    return QStringLiteral("http://%1:%2/?token=%3")
        .arg(LocalAddress::forDashboard())
        .arg(port_)
        .arg(QString::fromLatin1(token_.value()));
}

void HealthServer::renewToken() {
    // The listener keeps running: the router compares the token on each request, so only the
    // address has to be shown anew.
    token_.renew();
    Q_EMIT dashboardUrlChanged();
}

void HealthServer::setState(const State& state) {
    // Stored before the signal, so that whoever reacts reads the new state. The signal is sent
    // even when nothing differs.
    state_ = state;
    Q_EMIT stateChanged();
}
