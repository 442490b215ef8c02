#include "services/HttpResponse.h"

HttpResponse HttpResponse::json(int status, QByteArray body, bool allowsAnyOrigin) {
    return {status, "application/json", std::move(body), allowsAnyOrigin};
}

HttpResponse HttpResponse::html(QByteArray body) {
    return {200, "text/html; charset=utf-8", std::move(body), true};
}

HttpResponse HttpResponse::notFound() {
    return {404, "text/plain", "Not Found", true};
}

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
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "Connection: close\r\n";
    bytes += "Cache-Control: no-store, no-cache, must-revalidate\r\n";
    bytes += "Pragma: no-cache\r\n";
    if (allowsAnyOrigin)
        bytes += "Access-Control-Allow-Origin: *\r\n";
    bytes += "\r\n";
    bytes += body;
    return bytes;
}
