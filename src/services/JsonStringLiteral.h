#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

// A text written as a JSON string literal in UTF-8: in double quotes, with the quotation mark,
// the backslash and the control characters escaped as JSON requires. Other characters are
// written as they are, unless one of the extra escapes is asked for.
class JsonStringLiteral {
public:
    enum class Escape {
        none = 0,
        // "/" as "\/", so that no value can close a script element.
        slash = 1,
        // "<", ">" and "&" as "\u003c", "\u003e" and "\u0026", so that no value can be read as
        // markup where the JSON sits inside an HTML page.
        markup = 2,
    };
    Q_DECLARE_FLAGS(Escapes, Escape)

    static QByteArray write(const QString& text, Escapes escapes = Escape::none);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(JsonStringLiteral::Escapes)
