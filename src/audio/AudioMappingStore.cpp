#include "audio/AudioMappingStore.h"

#include "audio/AudioMappingListReader.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<QList<AudioMapping>> AudioMappingStore::load() {
    const auto data = store_.dataValue(key);
    if (!data)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    const auto result = AudioMappingListReader::read(
        parseError.error == QJsonParseError::NoError && document.isArray() ? document.array()
                                                                           : QJsonValue());
    if (!result.skipped.isEmpty())
        store_.setData(unreadableKey, *data);
    return result.mappings;
}

void AudioMappingStore::save(const QList<AudioMapping>& mappings) {
    QJsonArray array;
    for (const AudioMapping& mapping : mappings)
        array.append(mapping.toJson());
    store_.setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}
