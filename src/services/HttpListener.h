#pragma once

#include "services/HttpConnection.h"

#include <QObject>
#include <QTcpServer>

#include <deque>

// Accepts the remote-control server's clients on one TCP port of every IPv4 address and gives
// each its own connection; works on the thread it belongs to. At most `mostConnections` are open
// at once. A new client beyond that closes the oldest connection whose answer has left (its
// client has it all), or else turns away the one that has waited longest for its head (it is
// told 503), so clients that connect and say nothing cannot keep the others out until their
// timeout. A client whose request is being answered is never turned away: when every open one
// is such, the newcomer is told 503 itself.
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
    void acceptPending();
    // Turns away an open connection, and forgets it; false when none may be.
    bool makeRoom();
    void connectionFinished(HttpConnection* connection);

    HttpConnection::Handler handler_;
    // A child, so that it moves to another thread with the listener.
    QTcpServer server_;
    // Oldest first.
    std::deque<HttpConnection*> connections_;
};
