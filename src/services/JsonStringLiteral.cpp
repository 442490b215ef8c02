/*
 * Escapes text for JSON in two ways: append() turns a QString into a quoted literal, with write()
 * as its form for a fresh buffer, and withMarkupEscaped() goes over JSON that is already written.
 * Both scan bytes and copy an untouched run when an escape or the end is reached. runStart stays
 * just past the last escaped byte.
 */
#include "services/JsonStringLiteral.h"

namespace {

void appendUnicodeEscape(QByteArray& out, char16_t unit) {
    out += "\\u";
    out += QByteArray::number(unit, 16).rightJustified(4, '0');
}

} // namespace

QByteArray JsonStringLiteral::write(const QString& text, Escapes escapes) {
    QByteArray out;
    out.reserve(text.size() + 2);
    append(out, text, escapes);
    return out;
}

void JsonStringLiteral::append(QByteArray& out, const QString& text, Escapes escapes) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    // Bytes that need no escape go in runs, not one by one.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Unsigned, because a signed char would make the UTF-8 bytes from 0x80 up negative, so
        // below 0x20, and they would be escaped one by one.
        const auto c = static_cast<unsigned char>(utf8.at(i));
        const bool isEscaped = c < 0x20 || c == '"' || c == '\\' ||
                               (c == '/' && escapes.testFlag(Escape::slash));
        if (!isEscaped)
            continue;
        out.append(utf8.constData() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            appendUnicodeEscape(out, c);
        }
    }
    // No escape follows the last run to flush it: for a"b, the b is written here.
    out.append(utf8.constData() + runStart, utf8.size() - runStart);
    out += '"';
}

QByteArray JsonStringLiteral::withMarkupEscaped(QByteArrayView jsonText) {
    QByteArray out;
    out.reserve(jsonText.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < jsonText.size(); ++i) {
        const char byte = jsonText.at(i);
        if (byte != '<' && byte != '>' && byte != '&')
            continue;
        out.append(jsonText.data() + runStart, i - runStart);
        runStart = i + 1;
        appendUnicodeEscape(out, char16_t(byte));
    }
    out.append(jsonText.data() + runStart, jsonText.size() - runStart);
    return out;
}
