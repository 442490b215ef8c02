/*
 * Collects a request head piece by piece and parses it on demand. append() stores bytes until the
 * blank line or the size limit settles the outcome, after which the state no longer changes;
 * request() then parses the stored head anew at each call.
 */
#include "services/HttpRequestReader.h"

#include <QStringDecoder>

namespace {

constexpr QByteArrayView endOfHead = "\r\n\r\n";

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: the conversion to QString is what runs it, so hasError() means
    // nothing before this line. Being stateless, it also counts a character cut off at the end as
    // an error.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

HttpRequest requestFromLine(QByteArrayView line) {
    HttpRequest request;
    const QList<QByteArray> pieces = line.toByteArray().split(' ');
    QList<QByteArray> words;
    for (const QByteArray& piece : pieces) {
        if (!piece.isEmpty())
            words.append(piece);
    }
    if (!words.isEmpty())
        request.method = words.at(0);
    if (words.size() > 1) {
        const QByteArray& target = words.at(1);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        if (question >= 0)
            request.query = target.mid(question + 1);
    }
    return request;
}

} // namespace

bool HttpRequestReader::append(QByteArrayView bytes) {
    if (isComplete_ || isTooLarge_)
        return true;
    // Look for the end of the head from just before the new bytes, so that an end split
    // between two pieces is found.
    const qsizetype searchFrom = std::max<qsizetype>(0, head_.size() - (endOfHead.size() - 1));
    // Never stores more than the limit: with 8000 bytes held and 500 arriving, 192 are taken. An
    // end of head that fits exactly still counts, since it is looked for before the size is
    // checked.
    head_.append(bytes.first(std::min(bytes.size(), largestHead - head_.size())));
    const qsizetype end = head_.indexOf(endOfHead, searchFrom);
    if (end >= 0) {
        head_.truncate(end);
        isComplete_ = true;
    } else if (head_.size() >= largestHead) {
        isTooLarge_ = true;
        head_.clear();
    }
    return isComplete_ || isTooLarge_;
}

std::optional<HttpRequest> HttpRequestReader::request() const {
    if (!isComplete_)
        return std::nullopt;
    return parse(head_);
}

HttpRequest HttpRequestReader::parse(QByteArrayView head) {
    if (!isValidUtf8(head))
        return HttpRequest{};
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    HttpRequest request =
        requestFromLine(QByteArrayView(lines.at(0)).chopped(lines.at(0).endsWith('\r') ? 1 : 0));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Skips lines without a colon or without a name before it. Later colons stay in the value:
        // "Host: a:80" gives "host" and "a:80".
        if (colon <= 0)
            continue;
        request.headers.append(
            {line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return request;
}
