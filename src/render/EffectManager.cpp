/*
 * Creates one effect per catalogue row and serves lookups, snapshots and change notices over them.
 * An effect's position in effects_ equals its row's position, and the ID lookup rests on that. The
 * constructor also collects the parameters' bindings in parameterCache_, through which restoring a
 * snapshot writes its values. A change in an effect arrives at effectWillChange, which passes it
 * on and then raises tick_, unless a batch update is set.
 */
#include "render/EffectManager.h"

#include "platform/MainThreadDeleter.h"
#include "render/CameraPresetManager.h"

EffectManager::EffectManager(UserDefaults& store)
    : cameraPresetManager_(std::make_unique<CameraPresetManager>(
          QStringLiteral("CameraOverlay.userPresets.v1"), store)) {
    // A row with a make function supplies its own effect; the others get a plain VideoEffect made
    // from the row. Leaving a row out here would shift the later effects against effectIDs().
    for (const EffectCatalogue::EffectRow& row : EffectCatalogue::rows)
        effects_.push_back(row.make ? row.make() : makeMainThreadShared<VideoEffect>(row));
    // A parameter ID declared twice would keep its later binding; the built-in IDs are unique.
    for (const auto& effect : effects_)
        for (const EffectParameter& parameter : effect->parameters())
            parameterCache_.insert(parameter.id, parameter.value);
    // Qt drops these connections when either side is destroyed, so an effect that outlives the
    // manager through a shared pointer no longer calls into it.
    for (const auto& effect : effects_)
        connect(effect.get(), &VideoEffect::willChange, this, &EffectManager::effectWillChange);
}

// Defined here because the header only forward-declares CameraPresetManager, and unique_ptr needs
// the complete type to delete it.
EffectManager::~EffectManager() = default;

const QStringList& EffectManager::effectIDs() {
    static const QStringList ids = [] {
        QStringList list;
        for (const EffectCatalogue::EffectRow& row : EffectCatalogue::rows)
            list.append(QString::fromLatin1(row.id));
        return list;
    }();
    return ids;
}

std::shared_ptr<VideoEffect> EffectManager::effectWithID(const QString& effectID) const {
    // indexOf gives -1 for an unknown ID; otherwise the position is valid for effects_ too.
    const qsizetype position = effectIDs().indexOf(effectID);
    return position < 0 ? nullptr : effects_[position];
}

QList<std::pair<QString, std::shared_ptr<VideoEffect>>>
EffectManager::effectsInCategory(EffectCategory category) const {
    QList<std::pair<QString, std::shared_ptr<VideoEffect>>> pairs;
    for (const QString& effectID : category.effectIDs())
        if (auto effect = effectWithID(effectID))
            pairs.append({effectID, std::move(effect)});
    return pairs;
}

EffectStateSnapshot EffectManager::captureSnapshot() const {
    EffectStateSnapshot snapshot;
    for (const QString& effectID : effectIDs())
        if (auto state = captureState(effectID))
            snapshot.effects.append(std::move(*state));
    return snapshot;
}

std::optional<EffectStateSnapshot::EffectState>
EffectManager::captureState(const QString& effectID) const {
    const std::shared_ptr<VideoEffect> effect = effectWithID(effectID);
    if (!effect)
        return std::nullopt;
    EffectStateSnapshot::EffectState state;
    state.effectID = effectID;
    state.isOn = effect->isOn();
    for (const EffectParameter& parameter : effect->parameters())
        state.parameterValues.insert(parameter.id, parameter.value.get());
    return state;
}

void EffectManager::restoreSnapshot(const EffectStateSnapshot& snapshot) {
    for (const EffectStateSnapshot::EffectState& state : snapshot.effects) {
        const auto effect = effectWithID(state.effectID);
        if (!effect)
            continue;
        // When an effect is listed twice, the later entry's switch wins, but a value that only the
        // earlier entry holds stays applied.
        effect->setIsOn(state.isOn);
        // Looked up among all effects' parameters, not only the entry's own effect's.
        for (auto value = state.parameterValues.cbegin(); value != state.parameterValues.cend();
             ++value) {
            // constFind leaves the cache unchanged for an unknown ID, where operator[] would
            // insert an entry.
            const auto binding = parameterCache_.constFind(value.key());
            if (binding != parameterCache_.cend())
                binding->set(value.value());
        }
    }
}

void EffectManager::effectWillChange() {
    // Changes during a batch are not queued: clearing the flag sends no willChange by itself.
    if (isBatchUpdating_)
        return;
    // A directly connected slot still reads the old tick: at 7 it sees 7, and the counter becomes
    // 8 afterwards.
    Q_EMIT willChange();
    // Unsigned arithmetic: the counter wraps instead of overflowing.
    tick_ = static_cast<qint64>(static_cast<quint64>(tick_) + 1);
}
