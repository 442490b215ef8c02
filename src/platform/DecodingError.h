#pragma once

#include <QString>

#include <stdexcept>

// A stored document that cannot be read: a missing required key, a value of the wrong JSON type
// or a text that names no case of its enumeration. The message names the place in the document.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};
