#pragma once

#include <QByteArray>

// One answer of the remote-control server: status, content type and body, written out as the
// whole message the connection sends before it closes.
struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // Whether any web page may read the answer. Answers that change something never say so:
    // only the dashboard page itself, from its own address, uses them.
    bool allowsAnyOrigin = true;

    static HttpResponse json(int status, QByteArray body, bool allowsAnyOrigin = true);
    static HttpResponse html(QByteArray body);
    static HttpResponse notFound();

    // The head, each line ended by CR LF, and the body: what goes on the wire.
    QByteArray toBytes() const;
    static QByteArray reasonPhrase(int status);
};
