#pragma once

#include "services/HttpRequestReader.h"
#include "services/HttpResponse.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QTcpSocket;

// One client of the remote-control server: reads its request head, hands the request to the
// handler, sends the one answer and closes. The handler answers at once or later, always on the
// connection's thread. A head over the reader's limit is answered 431 and handed to no one. A
// client that sends nothing for `idleTimeout`, or whose head is not whole `headDeadline` after it
// connected (however slowly it keeps sending), is closed without an answer, and so is one that
// closes before its head is whole. One that takes nothing of its answer for `idleTimeout` is
// closed too, whatever it sends meanwhile.
//
// An answer is never cut off: once it is all sent, the connection says that nothing more comes
// and reads whatever the client still sends, unlooked at, until the client closes, or at the
// latest `drainDeadline` after the answer left, however much the client still sends. A socket
// closed with bytes unread is reset, and a reset may take the answer away from the client before
// it has read it. The connection deletes itself (and its socket) once the socket is closed.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(HttpConnection& connection, const HttpRequest& request)>;
    enum class Stage {
        readingHead,
        // The request is with the handler.
        awaitingAnswer,
        sendingAnswer,
        // The whole answer has left; the client's close is awaited.
        answerSent,
    };
    static constexpr std::chrono::milliseconds idleTimeout{5000};
    static constexpr std::chrono::milliseconds headDeadline{10000};
    static constexpr std::chrono::milliseconds drainDeadline{5000};

    // Takes the socket over.
    HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent = nullptr);

    Stage stage() const { return stage_; }
    // Sends the answer, then closes; nothing once an answer was given.
    void answer(const HttpResponse& response);
    // Makes room for another client: one still reading its head is told 503 (the server is busy)
    // and one whose answer has left is closed; one whose request is with the handler, or whose
    // answer is on its way, is left to finish.
    void turnAway();

Q_SIGNALS:
    // The whole answer has left: the connection may now be closed to make room.
    void answerLeft();
    void finished();

private:
    void readAvailable();
    void answerWritten();
    void discardAvailable();
    void closeAfterAnswer();

    QTcpSocket* socket_;
    Handler handler_;
    HttpRequestReader reader_;
    QTimer idleTimer_;
    QTimer headTimer_;
    QTimer drainTimer_;
    Stage stage_ = Stage::readingHead;
};
