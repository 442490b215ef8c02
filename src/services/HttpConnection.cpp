#include "services/HttpConnection.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace {

// What a client sends beyond its head is held back by the system, not gathered in memory.
constexpr qint64 readBufferBytes = 64 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent)
    : QObject(parent), socket_(socket), handler_(std::move(handler)) {
    socket_->setParent(this);
    socket_->setReadBufferSize(readBufferBytes);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, socket_, &QTcpSocket::abort);
    headTimer_.setSingleShot(true);
    connect(&headTimer_, &QTimer::timeout, socket_, &QTcpSocket::abort);
    headTimer_.start(headDeadline);
    drainTimer_.setSingleShot(true);
    drainTimer_.setInterval(drainDeadline);
    connect(&drainTimer_, &QTimer::timeout, this, &HttpConnection::closeAfterAnswer);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        idleTimer_.start();
        if (socket_->bytesToWrite() == 0)
            answerWritten();
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        Q_EMIT finished();
        deleteLater();
    });
    idleTimer_.start();
    // Bytes may have arrived before the connection was set up.
    readAvailable();
}

void HttpConnection::answer(const HttpResponse& response) {
    if (stage_ == Stage::sendingAnswer || stage_ == Stage::answerSent)
        return;
    stage_ = Stage::sendingAnswer;
    headTimer_.stop();
    idleTimer_.start();
    socket_->write(response.toBytes());
    // What the client sends meanwhile is not read, but it must not stop it sending.
    discardAvailable();
}

void HttpConnection::turnAway() {
    if (stage_ == Stage::readingHead)
        answer(HttpResponse::text(503, "Too many connections"));
    else if (stage_ == Stage::answerSent)
        closeAfterAnswer();
}

void HttpConnection::readAvailable() {
    if (stage_ != Stage::readingHead) {
        if (stage_ != Stage::awaitingAnswer)
            discardAvailable();
        return;
    }
    const QByteArray bytes = socket_->read(HttpRequestReader::largestHead);
    if (bytes.isEmpty())
        return;
    idleTimer_.start();
    if (!reader_.append(bytes))
        return;
    if (reader_.isTooLarge()) {
        answer(HttpResponse::headTooLarge());
        return;
    }
    stage_ = Stage::awaitingAnswer;
    headTimer_.stop();
    // The handler's time is not the client's.
    idleTimer_.stop();
    handler_(*this, *reader_.request());
}

void HttpConnection::answerWritten() {
    if (stage_ != Stage::sendingAnswer)
        return;
    stage_ = Stage::answerSent;
    // The client learns that the answer is whole; the socket stays open for what it still sends,
    // but no longer than the drain deadline, which nothing the client sends extends.
    ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    idleTimer_.stop();
    drainTimer_.start();
    discardAvailable();
    Q_EMIT answerLeft();
}

void HttpConnection::discardAvailable() {
    socket_->skip(socket_->bytesAvailable());
}

void HttpConnection::closeAfterAnswer() {
    discardAvailable();
    socket_->close();
}
