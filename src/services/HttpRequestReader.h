#pragma once

#include "services/HttpRequest.h"

#include <QByteArray>

#include <optional>

// Gathers the bytes of one request's head as they arrive, in whatever pieces TCP delivers them,
// and reads the head once it is whole. The head ends at the first empty line; a head that
// reaches `largestHead` bytes without one is too large: it ends the reading and gives no request
// (a request read from part of its head could be another than the one sent). The body, if any,
// is never read.
//
// The request line is split at spaces (runs of spaces count as one): the method, "GET" when
// absent, and the target, "/" when absent; the path is the target up to its first "?", the
// query what follows. Bytes that are not UTF-8 make the whole head count as empty.
class HttpRequestReader {
public:
    static constexpr qsizetype largestHead = 8192;

    // Adds bytes that arrived. True once the head is complete or too large: later bytes are
    // ignored.
    bool append(QByteArrayView bytes);
    bool isComplete() const { return isComplete_; }
    bool isTooLarge() const { return isTooLarge_; }
    // The request read from the head; only once it is complete, and never from a head too large.
    std::optional<HttpRequest> request() const;

    // Reads a whole head at once (the bytes up to the empty line, or all of them).
    static HttpRequest parse(QByteArrayView head);

private:
    QByteArray head_;
    bool isComplete_ = false;
    bool isTooLarge_ = false;
};
