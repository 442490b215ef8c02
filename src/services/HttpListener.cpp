#include "services/HttpListener.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

HttpListener::HttpListener(HttpConnection::Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(this) {
    server_.setProxy(QNetworkProxy::NoProxy);
    server_.setMaxPendingConnections(mostConnections);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &HttpListener::acceptPending);
}

bool HttpListener::listen(quint16 port) {
    return server_.listen(QHostAddress::AnyIPv4, port);
}

void HttpListener::acceptPending() {
    while (server_.hasPendingConnections()) {
        auto* connection = new HttpConnection(server_.nextPendingConnection(), handler_, this);
        connect(connection, &HttpConnection::finished, this,
                [this, connection] { connectionFinished(connection); });
        if (connections_.size() >= mostConnections && !makeRoom())
            connection->turnAway();
        else
            connections_.push_back(connection);
    }
}

bool HttpListener::makeRoom() {
    for (const HttpConnection::Stage stage :
         {HttpConnection::Stage::answerSent, HttpConnection::Stage::readingHead}) {
        const auto oldest =
            std::find_if(connections_.begin(), connections_.end(),
                         [stage](const HttpConnection* open) { return open->stage() == stage; });
        if (oldest != connections_.end()) {
            HttpConnection* connection = *oldest;
            connections_.erase(oldest);
            connection->turnAway();
            return true;
        }
    }
    return false;
}

void HttpListener::connectionFinished(HttpConnection* connection) {
    std::erase(connections_, connection);
}
