/*
 * Turns a QJsonObject into indented UTF-8 text by walking it recursively and appending to one byte
 * buffer. The value method picks the form of an element and hands nested objects and arrays to the
 * methods that call it again for their members, so the call depth follows the nesting of the
 * document. A container opens wherever the buffer ends, and uses its depth only to indent its
 * members one level further and its closing bracket.
 */
#include "platform/JsonText.h"

#include <QJsonArray>

#include <charconv>
#include <cmath>

namespace {

class Writer {
public:
    QByteArray text;

    void value(const QJsonValue& value, int depth) {
        switch (value.type()) {
        case QJsonValue::Object:
            object(value.toObject(), depth);
            break;
        case QJsonValue::Array:
            array(value.toArray(), depth);
            break;
        case QJsonValue::String:
            string(value.toString());
            break;
        case QJsonValue::Double:
            number(value.toDouble());
            break;
        case QJsonValue::Bool:
            text += value.toBool() ? "true" : "false";
            break;
        default:
            text += "null";
            break;
        }
    }

    void object(const QJsonObject& object, int depth) {
        if (object.isEmpty()) {
            text += "{}";
            return;
        }
        text += "{\n";
        // A QJsonObject keeps its keys sorted.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            indent(depth + 1);
            string(it.key());
            text += ": ";
            value(it.value(), depth + 1);
            // The last member gets only a line break, since JSON allows no comma before the
            // closing bracket.
            text += std::next(it) == object.constEnd() ? "\n" : ",\n";
        }
        indent(depth);
        text += '}';
    }

    void array(const QJsonArray& array, int depth) {
        if (array.isEmpty()) {
            text += "[]";
            return;
        }
        text += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            indent(depth + 1);
            value(array.at(i), depth + 1);
            text += i + 1 == array.size() ? "\n" : ",\n";
        }
        indent(depth);
        text += ']';
    }

private:
    void indent(int depth) { text.append(qsizetype(depth) * 2, ' '); }

    void string(const QString& string) {
        text += '"';
        const QByteArray utf8 = string.toUtf8();
        for (const char c : utf8) {
            // Where char is signed, the bytes of a non-ASCII character are negative and would pass
            // the test for control characters; as unsigned values they are 0x80 or more and are
            // copied unchanged.
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\b':
                text += "\\b";
                break;
            case '\f':
                text += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    text += "\\u00";
                    text += hex[byte >> 4];
                    text += hex[byte & 0xf];
                } else {
                    text += c;
                }
            }
        }
        text += '"';
    }

    void number(double number) {
        char digits[32];
        // Whole numbers that a double holds exactly are written as integers.
        constexpr double exactLimit = 9007199254740992.0; // 2^53
        // As a double, 100000 would get the shorter form 1e+05; the integer branch writes 100000.
        // The limit also protects the cast: 1e300 is whole too, but does not fit a long long.
        const auto written =
            std::trunc(number) == number && std::fabs(number) < exactLimit
                ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number))
                : std::to_chars(digits, digits + sizeof digits, number);
        // to_chars writes no terminating zero, so the length comes from the end pointer.
        text.append(digits, written.ptr - digits);
    }
};

} // namespace

QByteArray indentedJson(const QJsonObject& object) {
    Writer writer;
    writer.object(object, 0);
    writer.text += '\n';
    return writer.text;
}
