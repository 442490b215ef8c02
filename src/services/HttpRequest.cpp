/*
 * Looks up header and query values by a scan in order; a missing name and an empty value give the
 * same empty result.
 */
#include "services/HttpRequest.h"

QByteArray HttpRequest::header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

QByteArray HttpRequest::queryValue(const QByteArray& name) const {
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // Only the first '=' splits: "a=b=c" gives "b=c" for "a".
        if (equals >= 0 && pair.left(equals) == name)
            return pair.mid(equals + 1);
    }
    return {};
}
