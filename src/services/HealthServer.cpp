#include "services/HealthServer.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "services/HttpListener.h"
#include "services/LocalAddress.h"

#include <QPointer>
#include <QTimer>

namespace {

const QString enabledKey = QStringLiteral("healthServerEnabled");
const QString portKey = QStringLiteral("healthServerPort");

quint16 storedPort(const UserDefaults& defaults) {
    const std::optional<qint64> stored = defaults.integerValue(portKey);
    if (!stored || *stored < 0 || *stored > 65535)
        return HealthServer::defaultPort;
    return quint16(*stored);
}

} // namespace

HealthServer::HealthServer(UserDefaults& defaults, RemoteControl& control, QObject* parent)
    : QObject(parent), defaults_(defaults), token_(defaults), router_(control, token_),
      isEnabled_(defaults.boolForKey(enabledKey)), port_(storedPort(defaults)) {}

HealthServer::~HealthServer() = default;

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
    QTimer::singleShot(restartDelayMilliseconds, this, [this] { startIfEnabled(); });
}

void HealthServer::startIfEnabled() {
    if (!isEnabled_)
        return;
    stop();
    start(port_);
}

void HealthServer::start(quint16 port) {
    // Port 0 would listen wherever the system likes, which no address or QR code could name.
    if (port == 0) {
        setState(State::error(QStringLiteral("Invalid port: %1").arg(port)));
        return;
    }
    const int generation = ++generation_;
    listener_ = std::make_unique<HttpListener>(
        [this](const HttpRequest& request) { return router_.route(request); });
    if (!listener_->listen(port)) {
        const QString reason = listener_->errorString();
        listener_.reset();
        // Reported from the event loop, as a listener that fails later would be.
        QTimer::singleShot(0, this, [this, generation, port, reason] {
            if (generation == generation_)
                listenerFailed(port, reason);
        });
        return;
    }
    retryCount_ = 0;
    setState(State::listening(port));
}

void HealthServer::stop() {
    ++generation_;
    listener_.reset();
    setState(State::stopped());
}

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
    token_.renew();
    Q_EMIT dashboardUrlChanged();
}

void HealthServer::setState(const State& state) {
    state_ = state;
    Q_EMIT stateChanged();
}
