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
        const int socket = blockingConnection(port, mayRead ? 4096 : 0);
        QByteArray received = "reset";
        if (socket >= 0 && sendAll(socket, request)) {
            while (mayRead && !*mayRead)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            received = receiveUntilClosed(socket);
        }
        ::close(socket);
        return received;
    }

    // A client that sends the head of its request a line at a time, a line every tenth of a second
    // (so the server never finds it idle), until `mayFinish` says so; then it ends the head and
    // reads the answer as `blockingExchange` does.
    static QByteArray tricklingExchange(quint16 port, const QByteArray& requestLine,
                                        const std::atomic<bool>& mayFinish) {
        const int socket = blockingConnection(port, 0);
        QByteArray received = "reset";
        bool sent = socket >= 0 && sendAll(socket, requestLine);
        for (int line = 0; sent && !mayFinish; ++line) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sent = sendAll(socket, "X-Line: " + QByteArray::number(line) + "\r\n");
        }
        if (sent && sendAll(socket, "\r\n"))
            received = receiveUntilClosed(socket);
        ::close(socket);
        return received;
    }

    // A blocking socket connected to the port on 127.0.0.1 (a small receive buffer when
    // `receiveBuffer` is not 0), or -1.
    static int blockingConnection(quint16 port, int receiveBuffer) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return socket;
        ::close(socket);
        return -1;
    }
    static bool sendAll(int socket, const QByteArray& bytes) {
        return ::send(socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) ==
               bytes.size();
    }

private:
    static QByteArray receiveUntilClosed(int socket) {
        QByteArray received;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, count);
        return count < 0 ? QByteArray("reset") : received;
    }

    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};
