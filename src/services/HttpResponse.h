#pragma once

#include <QByteArray>

// One answer of the remote-control server: status, content type and body, written out as the
// whole message the connection sends before it closes.
struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // Whether any web page may read the answer. Answers that only the holder of the access
    // token gets, or that change something, never say so: only the dashboard page itself, from
    // its own address, uses them.
    bool allowsAnyOrigin = true;
    // The methods the path takes, for a 405 answer ("Allow"); empty for every other.
    QByteArray allowedMethods;
    // False for an answer to HEAD: the head tells the body's length, the body is not sent.
    bool sendsBody = true;

    // Plain text, readable by any site.
    static HttpResponse text(int status, QByteArray body);
    // Not readable by other sites.
    static HttpResponse json(int status, QByteArray body);
    static HttpResponse html(QByteArray body, bool allowsAnyOrigin);
    static HttpResponse notFound();
    static HttpResponse methodNotAllowed(QByteArray allowedMethods);

    // The head, each line ended by CR LF, and the body: what goes on the wire.
    QByteArray toBytes() const;
    static QByteArray reasonPhrase(int status);
};
