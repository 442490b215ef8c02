/*
 * Converts snapshots to and from JSON: an object whose "effects" array holds an ID, a switch and a
 * parameter map per effect. Writing and reading repeat the same key texts, so a key renamed on one
 * side alone would no longer be found.
 */
#include "render/EffectStateSnapshot.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"

#include <QJsonArray>

QJsonObject EffectStateSnapshot::EffectState::toJson() const {
    return {{QStringLiteral("effectID"), effectID},
            {QStringLiteral("isOn"), isOn},
            {QStringLiteral("parameterValues"), jsonFloatMap(parameterValues)}};
}

EffectStateSnapshot::EffectState
EffectStateSnapshot::EffectState::fromJson(const JsonReader& reader) {
    // IDs are taken as read; restoreSnapshot is where unknown ones are skipped.
    EffectState state;
    state.effectID = reader.string(QStringLiteral("effectID"));
    state.isOn = reader.boolean(QStringLiteral("isOn"));
    state.parameterValues = reader.floatMap(QStringLiteral("parameterValues"));
    return state;
}

QJsonObject EffectStateSnapshot::toJson() const {
    QJsonArray entries;
    // Written in list order, which restoring depends on.
    for (const EffectState& state : effects)
        entries.append(state.toJson());
    return {{QStringLiteral("effects"), entries}};
}

EffectStateSnapshot EffectStateSnapshot::fromJson(const JsonReader& reader) {
    EffectStateSnapshot snapshot;
    snapshot.effects = reader.list(QStringLiteral("effects"), &EffectState::fromJson);
    return snapshot;
}
