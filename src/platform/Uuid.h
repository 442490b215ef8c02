#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// UUIDs as stored records and settings keys write them: 36 characters, upper-case hexadecimal
// digits in groups of 8, 4, 4, 4 and 12 joined by "-".
QString uuidString(const QUuid& uuid);

// Reads the 36-character form in either case; none for any other text (braces included).
std::optional<QUuid> uuidFromString(QStringView text);
