#pragma once

#include <QString>

#include <stdexcept>

// A value that has no JSON form (a number that is not finite), found while writing a document.
class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};
