/*
 * Builds the server's answers and writes them out as HTTP/1.1 bytes. The factories all go through
 * text(), which sets status, type and body, and then change what differs; toBytes() turns the
 * result into one block that holds the head, a blank line and the body.
 */
#include "services/HttpResponse.h"

HttpResponse HttpResponse::text(int status, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain";
    response.body = std::move(body);
    return response;
}

HttpResponse HttpResponse::json(int status, QByteArray body) {
    HttpResponse response = text(status, std::move(body));
    response.contentType = "application/json";
    return response;
}

HttpResponse HttpResponse::html(QByteArray body) {
    HttpResponse response = text(200, std::move(body));
    response.contentType = "text/html; charset=utf-8";
    return response;
}

HttpResponse HttpResponse::notFound() {
    return text(404, "Not Found");
}

HttpResponse HttpResponse::methodNotAllowed(QByteArray allowedMethods) {
    HttpResponse response = text(405, "Method Not Allowed");
    response.allowedMethods = std::move(allowedMethods);
    return response;
}

HttpResponse HttpResponse::headTooLarge() {
    return text(431, "Request Header Fields Too Large");
}

// A status not listed here still gets a phrase, so the status line keeps its form.
QByteArray HttpResponse::reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QByteArray HttpResponse::toBytes() const {
    QByteArray bytes;
    bytes.reserve(256 + body.size());
    bytes += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bytes += "Content-Type: " + contentType + "\r\n";
    // Counts the body even when sendsBody is false and it is left out below, as HTTP allows in an
    // answer to HEAD.
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!allowedMethods.isEmpty())
        bytes += "Allow: " + allowedMethods + "\r\n";
    // Matches HttpConnection, which sends one answer per socket and then closes.
    bytes += "Connection: close\r\n";
    bytes += "Cache-Control: no-store, no-cache, must-revalidate\r\n";
    bytes += "Pragma: no-cache\r\n";
    bytes += "\r\n";
    if (sendsBody)
        bytes += body;
    return bytes;
}
