/*
 * Turns a kernel's optional JSON sidecar into display data that is complete whatever the sidecar
 * holds. The result is first filled with defaults made from the kernel name, then each usable key
 * overwrites its own default, so a bad key costs only that key. Loading from a folder just reads
 * the bytes and hands them to the same parser.
 */
#include "sources/CustomGeneratorMetadata.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A sidecar holds a few names; anything far larger is not one.
constexpr qint64 sidecarSizeLimit = 64 * 1024;

// The index counts from 0 and the label from 1: index 0 gives "Param 1".
QString defaultLabel(int index) {
    return QStringLiteral("Param %1").arg(index + 1);
}

// The array's texts, or nothing when any element is not a text.
std::optional<QStringList> stringsOf(const QJsonArray& array) {
    QStringList strings;
    for (const QJsonValue& value : array) {
        // One wrong element rejects the whole list, so the labels after it cannot slide onto the
        // wrong parameter.
        if (!value.isString())
            return std::nullopt;
        strings << value.toString();
    }
    return strings;
}

} // namespace

CustomGeneratorMetadata CustomGeneratorMetadata::load(const QString& folder,
                                                      const QString& kernelName) {
    const WholeFile file = WholeFile::read(
        QDir(folder).filePath(kernelName + QStringLiteral(".json")), sidecarSizeLimit);
    return fromJson(file.bytes(), kernelName);
}

CustomGeneratorMetadata CustomGeneratorMetadata::fromJson(const QByteArray& json,
                                                          const QString& kernelName) {
    CustomGeneratorMetadata metadata;
    metadata.displayName = prettifiedName(kernelName);
    for (int index = 0; index < parameterCount; ++index)
        metadata.parameterLabels << defaultLabel(index);

    // Bytes that do not parse, or parse to an array, give an empty object here; every lookup below
    // then misses and the defaults stand.
    const QJsonObject sidecar = QJsonDocument::fromJson(json).object();
    if (const QJsonValue name = sidecar.value(QStringLiteral("displayName")); name.isString())
        metadata.displayName = name.toString();
    if (const QJsonValue labels = sidecar.value(QStringLiteral("parameterLabels"));
        labels.isArray()) {
        if (auto strings = stringsOf(labels.toArray())) {
            // Cut to four, then filled up: ["Speed", "Zoom"] becomes Speed, Zoom, Param 3, Param
            // 4, and six labels keep their first four.
            metadata.parameterLabels = strings->mid(0, parameterCount);
            for (int index = int(metadata.parameterLabels.size()); index < parameterCount; ++index)
                metadata.parameterLabels << defaultLabel(index);
        }
    }
    metadata.needsPreviousFrame = sidecar.value(QStringLiteral("needsPreviousFrame")).toBool(false);
    return metadata;
}

QString CustomGeneratorMetadata::prettifiedName(const QString& kernelName) {
    QString name;
    for (qsizetype index = 0; index < kernelName.size(); ++index) {
        // Each later capital gets its own space, so "myRGBWave" becomes "My R G B Wave";
        // underscores and digits stay as they are.
        const QChar character = kernelName.at(index);
        if (index == 0)
            name += character.toUpper();
        else if (character.isUpper())
            name += QLatin1Char(' ') + character;
        else
            name += character;
    }
    return name;
}
