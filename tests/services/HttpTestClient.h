#pragma once

#include "support/WaitUntil.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A raw TCP client on 127.0.0.1 for the server's tests: it sends bytes, in as many TCP segments
// as the test likes, and reads everything until the server closes. Another thread's client is a
// blocking socket (`blockingExchange`), which needs no event loop.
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

    // One request over a blocking socket of its own: everything the server sent until it closed,
    // or "reset" when the connection was reset instead (which may take away what had arrived). A
    // slow client reads nothing until `mayRead` says so, and holds little: the answer waits at the
    // server.
    static QByteArray blockingExchange(quint16 port, const QByteArray& request,
                                       const std::atomic<bool>* mayRead = nullptr) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (mayRead) {
            const int smallBuffer = 4096;
            ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QByteArray received;
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::send(socket, request.constData(), size_t(request.size()), MSG_NOSIGNAL) ==
                request.size()) {
            while (mayRead && !*mayRead)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            char buffer[4096];
            ssize_t count = 0;
            while ((count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
                received.append(buffer, count);
            if (count < 0)
                received = "reset";
        } else {
            received = "reset";
        }
        ::close(socket);
        return received;
    }

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};
