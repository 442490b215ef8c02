#include "services/JsonStringLiteral.h"

namespace {

void appendUnicodeEscape(QByteArray& out, char16_t unit) {
    out += "\\u";
    out += QByteArray::number(unit, 16).rightJustified(4, '0');
}

} // namespace

QByteArray JsonStringLiteral::write(const QString& text, Escapes escapes) {
    QByteArray out;
    append(out, text, escapes);
    return out;
}

void JsonStringLiteral::append(QByteArray& out, const QString& text, Escapes escapes) {
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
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
        case '/':
            out += escapes.testFlag(Escape::slash) ? "\\/" : "/";
            break;
        default:
            if (c < 0x20)
                appendUnicodeEscape(out, c);
            else
                out += byte;
        }
    }
    out += '"';
}

QByteArray JsonStringLiteral::withMarkupEscaped(QByteArrayView jsonText) {
    QByteArray out;
    out.reserve(jsonText.size());
    for (const char byte : jsonText) {
        if (byte == '<' || byte == '>' || byte == '&')
            appendUnicodeEscape(out, char16_t(byte));
        else
            out += byte;
    }
    return out;
}
