#pragma once

#include "services/TranscodeError.h"

#include <QString>

#include <optional>

// What a job gave: the path of the finished copy, or why there is none.
struct TranscodeResult {
    QString copyPath;
    std::optional<TranscodeError> error;

    static TranscodeResult success(const QString& path) { return {path, std::nullopt}; }
    static TranscodeResult failure(const TranscodeError& error) { return {{}, error}; }
    bool isSuccess() const { return !error; }
};
