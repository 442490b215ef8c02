#include "services/HttpListener.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

HttpListener::HttpListener(HttpConnection::Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(this) {
    server_.setProxy(QNetworkProxy::NoProxy);
    // The client that waits for room; those after it wait in the system's queue.
    server_.setMaxPendingConnections(1);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &HttpListener::acceptPending);
}

bool HttpListener::listen(quint16 port) {
    return server_.listen(QHostAddress::AnyIPv4, port);
}

void HttpListener::acceptPending() {
    while (server_.hasPendingConnections()) {
        if (connections_.size() >= mostConnections)
            makeRoom();
        if (connections_.size() >= mostConnections)
            return;
        accept(server_.nextPendingConnection());
    }
}

void HttpListener::accept(QTcpSocket* socket) {
    auto* connection = new HttpConnection(socket, handler_, this);
    connections_.push_back(connection);
    connect(connection, &HttpConnection::finished, this,
            [this, connection] { std::erase(connections_, connection); });
    // Either may make room for a client that waits. Queued, since a connection also finishes
    // while room is being made.
    for (const auto signal : {&HttpConnection::answerLeft, &HttpConnection::finished})
        connect(connection, signal, this, &HttpListener::acceptPending, Qt::QueuedConnection);
}

void HttpListener::makeRoom() {
    for (const HttpConnection::Stage stage :
         {HttpConnection::Stage::answerSent, HttpConnection::Stage::readingHead}) {
        const auto oldest =
            std::find_if(connections_.begin(), connections_.end(),
                         [stage](const HttpConnection* open) { return open->stage() == stage; });
        if (oldest != connections_.end()) {
            // Closing it forgets it at once.
            (*oldest)->turnAway();
            return;
        }
    }
}
