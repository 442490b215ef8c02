#pragma once

#include "triggers/OscMessage.h"

#include <QObject>
#include <QUdpSocket>

#include <memory>

// The receiving side of the OSC server: lives on the server's own thread, holds at most one UDP
// socket, and reads and parses every datagram there. Each listener started is known by the id
// the server gives it, so that reports of a listener the server has since stopped can be told
// apart and dropped.
class OscListener : public QObject {
    Q_OBJECT

public:
    // Binds a new socket on the port of every address (replacing any socket before). The port is
    // not shared with other sockets or processes.
    void listen(quint64 id, quint16 port);
    // Closes the socket when it belongs to that listener.
    void cancel(quint64 id);

Q_SIGNALS:
    void ready(quint64 id, quint16 port);
    void failed(quint64 id, const QString& reason);
    void messageReceived(quint64 id, const OscMessage& message);

private:
    void receiveDatagrams();
    void socketFailed();

    std::unique_ptr<QUdpSocket> socket_;
    quint64 id_ = 0;
    QByteArray datagram_;
};
