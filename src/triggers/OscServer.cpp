#include "triggers/OscServer.h"

#include "platform/HostClock.h"
#include "triggers/OscMessageParser.h"

#include <QNetworkProxy>

OscServer::OscServer(QObject* parent) : QObject(parent) {}

OscServer::~OscServer() = default;

void OscServer::start(quint16 port) {
    // Port 0 would bind whatever port the system picks, which no sender knows.
    if (port == 0) {
        setState(State::error(QStringLiteral("Invalid port: %1").arg(port)));
        return;
    }
    auto* listener = new QUdpSocket(this);
    // Datagrams come straight from the senders: no proxy is asked about them.
    listener->setProxy(QNetworkProxy::NoProxy);
    // No address reuse: a port that another socket holds is an error, never shared in silence.
    if (!listener->bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress)) {
        const QString reason = listener->errorString();
        delete listener;
        setState(State::error(reason));
        return;
    }
    connect(listener, &QUdpSocket::readyRead, this, &OscServer::receiveDatagrams);
    connect(listener, &QUdpSocket::errorOccurred, this, &OscServer::listenerFailed);
    listener_ = listener;
    setState(State::listening(port));
}

void OscServer::stop() {
    if (QUdpSocket* listener = std::exchange(listener_, nullptr)) {
        listener->disconnect(this);
        listener->close();
        // It may be delivering the datagram that asked for this stop.
        listener->deleteLater();
    }
    setState(State::stopped());
}

void OscServer::setState(const State& state) {
    state_ = state;
    Q_EMIT stateChanged(state_);
}

void OscServer::receiveDatagrams() {
    // A message handler may stop or restart the server: look at the listener anew each time.
    while (listener_ && listener_->hasPendingDatagrams()) {
        datagram_.resize(std::max<qint64>(listener_->pendingDatagramSize(), 0));
        const qint64 size = listener_->readDatagram(datagram_.data(), datagram_.size());
        if (size < 0)
            break;
        const double arrivalTime = HostClock::seconds();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(datagram_.constData());
        const std::optional<OscMessage> message =
            OscMessageParser::parseMessage({bytes, std::size_t(size)});
        if (message && onMessage_)
            onMessage_(message->address, message->arguments, arrivalTime);
    }
}

void OscServer::listenerFailed() {
    // A failed read of one datagram leaves the socket bound; only a socket that lost its port
    // has stopped listening.
    if (!listener_ || listener_->state() == QAbstractSocket::BoundState)
        return;
    const QString reason = listener_->errorString();
    std::exchange(listener_, nullptr)->deleteLater();
    setState(State::error(reason));
}
