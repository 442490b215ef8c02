#pragma once

#include "services/HttpConnection.h"

#include <QObject>
#include <QTcpServer>

#include <deque>

// Accepts the remote-control server's clients on one TCP port of every IPv4 address and gives
// each its own connection; works on the thread it belongs to. At most `mostConnections` are open
// at once, each counted until its socket is closed: one being answered, one turned away and one
// whose answer has left alike. A client past the cap waits for room, its request unread: the
// listener takes one such client from the system (the others wait in the system's queue of the
// port) and makes room for it by closing the oldest connection whose answer has left (its client
// has it all), or else by turning away the one that has waited longest for its head (it is told
// 503, and its place is free once that has left), so clients that connect and say nothing cannot
// keep the others out until their timeout. A client whose request is being answered is never
// turned away: when every open one is such, the newcomer waits until one of them is done.
class HttpListener : public QObject {
    Q_OBJECT

public:
    static constexpr int mostConnections = 64;

    explicit HttpListener(HttpConnection::Handler handler, QObject* parent = nullptr);

    // Listens on the port; false when the system refuses, with the reason in errorString().
    bool listen(quint16 port);
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.serverPort(); }
    int openConnections() const { return int(connections_.size()); }

private:
    // Gives each waiting client a connection, as long as there is room or room can be made.
    void acceptPending();
    void accept(QTcpSocket* socket);
    // Closes a connection, or turns one away so that it closes soon.
    void makeRoom();

    HttpConnection::Handler handler_;
    // A child, so that it moves to another thread with the listener.
    QTcpServer server_;
    // Oldest first.
    std::deque<HttpConnection*> connections_;
};
