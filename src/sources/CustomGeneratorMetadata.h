#pragma once

#include <QString>
#include <QStringList>

// What a kernel's optional sidecar "<kernel>.json" says about it. Every key is optional; a key of
// another JSON type, a sidecar that cannot be read, is not JSON or is no object gives the default.
struct CustomGeneratorMetadata {
    static constexpr int parameterCount = 4;

    QString displayName;
    QStringList parameterLabels;
    bool needsPreviousFrame = false;

    // Reads "<folder>/<kernelName>.json".
    static CustomGeneratorMetadata load(const QString& folder, const QString& kernelName);
    // The same from the sidecar's bytes.
    static CustomGeneratorMetadata fromJson(const QByteArray& json, const QString& kernelName);

    // The default display name: the first character upper-cased and a space before every later
    // upper-case one ("plasmaWave2" → "Plasma Wave2").
    static QString prettifiedName(const QString& kernelName);
};
