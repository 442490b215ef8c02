#pragma once

#include <QString>

// Why a job of the video transcoder gave no optimised copy. Two errors are equal when they are
// of the same kind, whatever their texts.
class TranscodeError {
public:
    enum class Kind { ExportSessionFailed, Cancelled, Unknown, Failed };

    static TranscodeError exportSessionFailed() {
        return {Kind::ExportSessionFailed, QStringLiteral("Could not create HEVC export session")};
    }
    static TranscodeError cancelled() {
        return {Kind::Cancelled, QStringLiteral("Transcoding was cancelled")};
    }
    static TranscodeError unknown() {
        return {Kind::Unknown, QStringLiteral("Unknown transcoding error")};
    }
    // The encoder's own reason, or the unknown error when it gives none.
    static TranscodeError failed(const QString& description) {
        return description.isEmpty() ? unknown() : TranscodeError{Kind::Failed, description};
    }

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }
    bool operator==(const TranscodeError& other) const { return kind_ == other.kind_; }

private:
    TranscodeError(Kind kind, QString description)
        : kind_(kind), description_(std::move(description)) {}

    Kind kind_;
    QString description_;
};
