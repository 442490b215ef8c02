#pragma once

#include <QByteArrayView>
#include <QString>

// Text from outside (a song's name, a file's path) as it goes into a log line: a name may be a
// text of many megabytes, and a log line carries it whole otherwise.
namespace LogText {

// Characters a name keeps in a log line.
constexpr qsizetype longestName = 200;

// The text with its middle replaced by "…" so that it keeps at most `longest` characters: its
// start and its end stay, and a character made of two UTF-16 units is never cut in half.
QString shortened(const QString& text, qsizetype longest);

// Bytes a network client sent (an HTTP method, a path), as a log line may carry them: from a "?"
// on nothing is kept (a query may hold a secret), a byte outside printable ASCII is written as
// "\xNN" (a tab, a line break or an escape sequence never reaches the log as it came), and at
// most `longestName` bytes are looked at.
QString fromClient(QByteArrayView bytes);

} // namespace LogText
