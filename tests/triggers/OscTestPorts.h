#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <memory>

// A socket for loopback tests (no proxy is looked up for it).
inline std::unique_ptr<QUdpSocket> loopbackSocket() {
    auto socket = std::make_unique<QUdpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket;
}

// A UDP port that was free a moment ago, picked by the system.
inline quint16 freeUdpPort() {
    const auto probe = loopbackSocket();
    probe->bind(QHostAddress::LocalHost, 0);
    return probe->localPort();
}

// Sends one datagram to the port on 127.0.0.1.
inline void sendDatagram(quint16 port, const QByteArray& datagram) {
    loopbackSocket()->writeDatagram(datagram, QHostAddress::LocalHost, port);
}
