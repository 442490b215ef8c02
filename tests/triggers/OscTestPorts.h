#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

// A UDP port that was free a moment ago, picked by the system.
inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Sends one datagram to the port on 127.0.0.1.
inline void sendDatagram(quint16 port, const QByteArray& datagram) {
    QUdpSocket socket;
    socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
}
