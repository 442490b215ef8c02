#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QString>

// A text written as a JSON string literal in UTF-8: in double quotes, with the quotation mark,
// the backslash and the control characters escaped as JSON requires. Other characters are
// written as they are, unless the extra escape is asked for.
class JsonStringLiteral {
public:
    enum class Escape {
        none = 0,
        // "/" as "\/", so that no value can close a script element.
        slash = 1,
    };
    Q_DECLARE_FLAGS(Escapes, Escape)

    static QByteArray write(const QString& text, Escapes escapes = Escape::none);
    // Writes the literal after what `out` holds.
    static void append(QByteArray& out, const QString& text, Escapes escapes = Escape::none);

    // A whole JSON text with "<", ">" and "&" as "\u003c", "\u003e" and "\u0026", so that none of
    // its values can be read as markup where it sits inside an HTML page. A JSON text holds those
    // characters only inside its strings, so this escapes them in every string and nowhere else.
    static QByteArray withMarkupEscaped(QByteArrayView jsonText);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(JsonStringLiteral::Escapes)
