/*
 * Writes the manifest as JSON and reads it back through the same eight keys, so a key renamed on
 * one side must be renamed on the other. The counts are taken as they stand and not compared with
 * the map.
 */
#include "services/BundleManifest.h"

#include "platform/JsonReader.h"
#include "platform/JsonText.h"

#include <QJsonObject>

namespace {

// The "Z" is plain text in this format, not a conversion. The time must be in UTC before it is
// formatted: 22:15 at +02:00 has to become 20:15 first.
const QString dateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");

} // namespace

QByteArray BundleManifest::encode() const {
    // An empty map still writes an empty object, because decode asks for the key.
    QJsonObject files;
    for (auto it = videoFileMap.constBegin(); it != videoFileMap.constEnd(); ++it)
        files.insert(it.key(), it.value());
    return indentedJson({
        {QStringLiteral("bundleVersion"), bundleVersion},
        {QStringLiteral("appVersion"), appVersion},
        {QStringLiteral("createdAt"), createdAt.toUTC().toString(dateFormat)},
        {QStringLiteral("includesOptimized"), includesOptimized},
        {QStringLiteral("songCount"), songCount},
        {QStringLiteral("videoCount"), videoCount},
        {QStringLiteral("shaderCount"), shaderCount},
        {QStringLiteral("videoFileMap"), files},
    });
}

BundleManifest BundleManifest::decode(const QByteArray& bytes) {
    const JsonReader reader(JsonReader::parseObject(bytes));
    BundleManifest manifest;
    manifest.bundleVersion = reader.integer64(QStringLiteral("bundleVersion"));
    manifest.appVersion = reader.string(QStringLiteral("appVersion"));
    const QString created = reader.string(QStringLiteral("createdAt"));
    manifest.createdAt = QDateTime::fromString(created, Qt::ISODate);
    // Qt answers unreadable text with an invalid date rather than an exception, so it is turned
    // into one here, with the text quoted.
    if (!manifest.createdAt.isValid())
        throw DecodingError(
            QStringLiteral("The value \"%1\" at \"createdAt\" is not a date.").arg(created));
    manifest.includesOptimized = reader.boolean(QStringLiteral("includesOptimized"));
    manifest.songCount = reader.integer64(QStringLiteral("songCount"));
    manifest.videoCount = reader.integer64(QStringLiteral("videoCount"));
    manifest.shaderCount = reader.integer64(QStringLiteral("shaderCount"));
    manifest.videoFileMap = reader.stringMap(QStringLiteral("videoFileMap"));
    return manifest;
}
