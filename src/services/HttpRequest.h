#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One request as the remote-control server reads it: the method and the path of its request
// line, the query after the path, and the header lines of its head. Header names are kept in
// lower case; values as sent, without the surrounding spaces.
struct HttpRequest {
    QByteArray method = "GET";
    QByteArray path = "/";
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The value of the first header of that name (given in lower case), or empty.
    QByteArray header(const QByteArray& lowerCaseName) const;
    // The value of the query's first `name=value` pair of that name, or empty; no decoding.
    QByteArray queryValue(const QByteArray& name) const;
};
