#include "triggers/OscListener.h"

#include "triggers/OscMessageParser.h"

void OscListener::listen(quint64 id, quint16 port) {
    socket_ = std::make_unique<QUdpSocket>();
    id_ = id;
    // No address reuse: a port that another socket holds is an error, never shared in silence.
    if (!socket_->bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress)) {
        const QString reason = socket_->errorString();
        socket_.reset();
        Q_EMIT failed(id, reason);
        return;
    }
    connect(socket_.get(), &QUdpSocket::readyRead, this, &OscListener::receiveDatagrams);
    connect(socket_.get(), &QUdpSocket::errorOccurred, this, &OscListener::socketFailed);
    Q_EMIT ready(id, port);
}

void OscListener::cancel(quint64 id) {
    if (socket_ && id_ == id)
        socket_.reset();
}

void OscListener::receiveDatagrams() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        datagram_.resize(std::max<qint64>(socket_->pendingDatagramSize(), 0));
        const qint64 size = socket_->readDatagram(datagram_.data(), datagram_.size());
        if (size <= 0)
            continue;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(datagram_.constData());
        if (std::optional<OscMessage> message =
                OscMessageParser::parseMessage({bytes, std::size_t(size)}))
            Q_EMIT messageReceived(id_, *message);
    }
}

void OscListener::socketFailed() {
    // A failed read of one datagram leaves the socket bound; only a socket that lost its port
    // has stopped listening.
    if (!socket_ || socket_->state() == QAbstractSocket::BoundState)
        return;
    const QString reason = socket_->errorString();
    socket_.reset();
    Q_EMIT failed(id_, reason);
}
