/*
 * Translates the mapping list to and from JSON bytes and keeps it under one settings key. Loading
 * goes through the same decode as file import, and saving replaces the whole stored list.
 */
#include "audio/AudioMappingStore.h"

#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray AudioMappingStore::encode(const QList<AudioMapping>& mappings) {
    QJsonArray array;
    for (const AudioMapping& mapping : mappings)
        array.append(mapping.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

AudioMappingListReader::Result AudioMappingStore::decode(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Failed parsing and a non-array document both become a null value, which the list reader
    // answers with its "not a list" note.
    return AudioMappingListReader::read(
        parseError.error == QJsonParseError::NoError && document.isArray() ? document.array()
                                                                           : QJsonValue());
}

std::optional<QList<AudioMapping>> AudioMappingStore::load() {
    // Nothing stored is told apart from a stored empty list, which returns an empty list instead.
    const auto data = store_.dataValue(key);
    if (!data)
        return std::nullopt;
    const auto result = decode(*data);
    // Copies the raw bytes before returning, since a later save overwrites the main key with only
    // the readable mappings. A later load with skipped entries replaces the earlier copy.
    if (!result.skipped.isEmpty())
        store_.setData(unreadableKey, *data);
    return result.mappings;
}

void AudioMappingStore::save(const QList<AudioMapping>& mappings) {
    store_.setData(key, encode(mappings));
}
