#pragma once

#include "services/HttpRequestReader.h"
#include "services/HttpResponse.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QTcpSocket;

// One client of the remote-control server: reads its request head, asks for the one answer,
// sends it and closes. A client that sends nothing for `idleTimeout`, or whose head is not whole
// `headDeadline` after it connected (however slowly it keeps sending), is closed without an
// answer, and so is one that closes before its head is whole. The connection deletes itself
// (and its socket) once the socket is closed.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    static constexpr std::chrono::milliseconds idleTimeout{5000};
    static constexpr std::chrono::milliseconds headDeadline{10000};

    // Takes the socket over.
    HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent = nullptr);

    // Closes the connection at once, answered or not.
    void close();
    // Makes room for another client: one not yet answered is told 503 (the server is busy), then
    // the connection closes.
    void turnAway();

Q_SIGNALS:
    void finished();

private:
    void readAvailable();
    void send(const HttpResponse& response);

    QTcpSocket* socket_;
    Handler handler_;
    HttpRequestReader reader_;
    QTimer idleTimer_;
    QTimer headTimer_;
    bool hasAnswered_ = false;
};
