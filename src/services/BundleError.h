#pragma once

#include <QString>

#include <stdexcept>

// Why a bundle export or import ended, in words for the performer.
class BundleError : public std::runtime_error {
public:
    explicit BundleError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }

    static BundleError missingManifest() {
        return BundleError(
            QStringLiteral("Bundle is missing manifest.json \u2014 not a valid .corvanel bundle."));
    }
    static BundleError missingProjectFile() {
        return BundleError(QStringLiteral("Bundle is missing project.json."));
    }
    // The archive library's own words follow.
    static BundleError archiveFailed(const QString& reason) {
        return BundleError(QStringLiteral("Archive operation failed: %1").arg(reason));
    }
};

// Thrown where a cancelled operation stops; never shown.
class BundleCancelled : public std::exception {};
