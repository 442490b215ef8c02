#pragma once

#include "support/WaitUntil.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// A raw TCP client on 127.0.0.1 for the server's tests: it sends bytes, in as many TCP segments
// as the test likes, and reads everything until the server closes.
class HttpTestClient {
public:
    explicit HttpTestClient(quint16 port) : socket_(std::make_unique<QTcpSocket>()) {
        socket_->setProxy(QNetworkProxy::NoProxy);
        // Not waited for here: the server accepts in this same thread's event loop.
        socket_->connectToHost(QHostAddress::LocalHost, port);
    }

    bool isConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }
    // The connection is no longer being set up: it is made, or made and closed again. (A burst
    // of clients overflows the listen queue; the refused ones try again a second or more later.)
    bool hasArrived() const {
        const auto state = socket_->state();
        return state != QAbstractSocket::HostLookupState &&
               state != QAbstractSocket::ConnectingState;
    }

    // Sends one piece and lets it leave as its own segment before anything else is sent.
    void send(const QByteArray& bytes) {
        waitUntil([&] { return isConnected(); });
        socket_->write(bytes);
        socket_->flush();
        QTest::qWait(30);
    }

    // Everything the server sent, once it has closed (empty when it did not within the time).
    QByteArray readUntilClosed(int timeoutMilliseconds = 15000) {
        waitUntil(
            [&] {
                received_ += socket_->readAll();
                return socket_->state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMilliseconds);
        received_ += socket_->readAll();
        return received_;
    }

    static QByteArray exchange(quint16 port, const QByteArray& request) {
        HttpTestClient client(port);
        client.send(request);
        return client.readUntilClosed();
    }

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};
