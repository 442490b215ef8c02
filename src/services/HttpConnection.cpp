#include "services/HttpConnection.h"

#include <QTcpSocket>

HttpConnection::HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent)
    : QObject(parent), socket_(socket), handler_(std::move(handler)) {
    socket_->setParent(this);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, &HttpConnection::close);
    headTimer_.setSingleShot(true);
    connect(&headTimer_, &QTimer::timeout, this, &HttpConnection::close);
    headTimer_.start(headDeadline);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        Q_EMIT finished();
        deleteLater();
    });
    idleTimer_.start();
    // Bytes may have arrived before the connection was set up.
    readAvailable();
}

void HttpConnection::close() {
    socket_->abort();
}

void HttpConnection::turnAway() {
    if (hasAnswered_)
        close();
    else
        send(HttpResponse::text(503, "Too many connections"));
}

void HttpConnection::readAvailable() {
    if (hasAnswered_)
        return;
    const QByteArray bytes = socket_->read(HttpRequestReader::largestHead);
    if (bytes.isEmpty())
        return;
    idleTimer_.start();
    if (reader_.append(bytes))
        send(handler_(*reader_.request()));
}

void HttpConnection::send(const HttpResponse& response) {
    hasAnswered_ = true;
    headTimer_.stop();
    // Whatever else the client sends is not read; the socket closes once the answer is out.
    disconnect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    socket_->write(response.toBytes());
    socket_->disconnectFromHost();
}
