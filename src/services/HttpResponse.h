#pragma once

#include <QByteArray>

// One answer of the remote-control server: status, content type and body, written out as the
// whole message the connection sends before it closes. No answer lets a page of another site
// read it: only the dashboard page, from the server's own address, reads them.
struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // The methods the path takes, for a 405 answer ("Allow"); empty for every other.
    QByteArray allowedMethods;
    // False for an answer to HEAD: the head tells the body's length, the body is not sent.
    bool sendsBody = true;

    static HttpResponse text(int status, QByteArray body);
    static HttpResponse json(int status, QByteArray body);
    static HttpResponse html(QByteArray body);
    static HttpResponse notFound();
    static HttpResponse methodNotAllowed(QByteArray allowedMethods);
    // 431: the request's head is over the reader's limit; nothing of it was done.
    static HttpResponse headTooLarge();

    // The head, each line ended by CR LF, and the body: what goes on the wire.
    QByteArray toBytes() const;
    static QByteArray reasonPhrase(int status);
};
