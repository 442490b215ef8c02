#include "services/HttpListener.h"

#include <QNetworkProxy>
#include <QTcpSocket>

HttpListener::HttpListener(HttpConnection::Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    server_.setProxy(QNetworkProxy::NoProxy);
    server_.setMaxPendingConnections(mostConnections);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &HttpListener::acceptPending);
}

bool HttpListener::listen(quint16 port) {
    return server_.listen(QHostAddress::AnyIPv4, port);
}

void HttpListener::acceptPending() {
    while (server_.hasPendingConnections()) {
        if (connections_.size() >= mostConnections) {
            HttpConnection* oldest = connections_.front();
            connections_.pop_front();
            oldest->turnAway();
        }
        auto* connection = new HttpConnection(server_.nextPendingConnection(), handler_, this);
        connections_.push_back(connection);
        connect(connection, &HttpConnection::finished, this,
                [this, connection] { connectionFinished(connection); });
    }
}

void HttpListener::connectionFinished(HttpConnection* connection) {
    std::erase(connections_, connection);
}
