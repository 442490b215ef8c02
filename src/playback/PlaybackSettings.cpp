/*
 * Holds the playback settings in memory, read from the store in the constructor and written back
 * at each change. The setters keep one order: the field changes, the signal goes out, then the
 * store is written. A listener must therefore read the new value from this object, as the store
 * may still hold the old one. Values are neither compared with the old one nor limited, so setting
 * the same value again signals and writes too.
 */
#include "playback/PlaybackSettings.h"

#include "platform/UserDefaults.h"

#include <limits>

namespace {

// These names are the stored format: after a rename, a value saved under the old name is no longer
// found and the setting reads as its default.
const QString autoArmNextKey = QStringLiteral("autoArmNext");
const QString confirmBlackoutKey = QStringLiteral("confirmBlackout");
const QString showFallbackAfterFirstPlayKey = QStringLiteral("showFallbackAfterFirstPlay");
const QString isCrossfadeEnabledKey = QStringLiteral("isCrossfadeEnabled");
const QString crossfadeDurationKey = QStringLiteral("crossfadeDuration");
const QString optimizeOnImportKey = QStringLiteral("optimizeOnImport");
const QString globalStopNoteKey = QStringLiteral("globalStopNote");
const QString stopFadeOutDurationKey = QStringLiteral("stopFadeOutDuration");
const QString videoLatencyOffsetKey = QStringLiteral("videoLatencyOffset");

// A stored note outside the range of a note number reads as none.
std::optional<int> readNote(const UserDefaults& defaults, const QString& key) {
    const auto stored = defaults.integerValue(key);
    // Checked before the narrowing cast, which could turn 4294967356 into note 60. The limits are
    // those of int, so 200 passes here; the fast path's note set ignores such a note.
    if (!stored || *stored < std::numeric_limits<int>::min() ||
        *stored > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*stored);
}

} // namespace

// A key that is absent, or holds a value of another type, reads as the setting's default.
PlaybackSettings::PlaybackSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), autoArmNext_(defaults.boolForKey(autoArmNextKey)),
      confirmBlackout_(defaults.boolValue(confirmBlackoutKey).value_or(true)),
      showFallbackAfterFirstPlay_(defaults.boolForKey(showFallbackAfterFirstPlayKey)),
      isCrossfadeEnabled_(defaults.boolForKey(isCrossfadeEnabledKey)),
      crossfadeDuration_(defaults.doubleValue(crossfadeDurationKey).value_or(500)),
      optimizeOnImport_(defaults.boolValue(optimizeOnImportKey).value_or(true)),
      globalStopNote_(readNote(defaults, globalStopNoteKey)),
      stopFadeOutDuration_(defaults.doubleValue(stopFadeOutDurationKey).value_or(200)),
      videoLatencyOffset_(defaults.doubleValue(videoLatencyOffsetKey).value_or(0)) {}

// Serves the bool and double settings. Another type would be written as a double, which is why the
// optional stop note has its own setter.
template <class T>
void PlaybackSettings::assignStored(T& field, T value, const QString& key,
                                    void (PlaybackSettings::*notify)()) {
    field = value;
    Q_EMIT(this->*notify)();
    // Writes the field, not the argument: if 500 is set and a listener answers the signal by
    // setting 300, both writes store 300 and the store agrees with the field.
    if constexpr (std::is_same_v<T, bool>)
        defaults_.setBool(key, field);
    else
        defaults_.setDouble(key, field);
}

void PlaybackSettings::setAutoArmNext(bool isOn) {
    assignStored(autoArmNext_, isOn, autoArmNextKey, &PlaybackSettings::autoArmNextChanged);
}

// An absent key reads as on, so switching off has to store false; removing the key would bring the
// confirmation back at the next start.
void PlaybackSettings::setConfirmBlackout(bool isOn) {
    assignStored(confirmBlackout_, isOn, confirmBlackoutKey,
                 &PlaybackSettings::confirmBlackoutChanged);
}

void PlaybackSettings::setShowFallbackAfterFirstPlay(bool isOn) {
    assignStored(showFallbackAfterFirstPlay_, isOn, showFallbackAfterFirstPlayKey,
                 &PlaybackSettings::showFallbackAfterFirstPlayChanged);
}

void PlaybackSettings::setIsCrossfadeEnabled(bool isOn) {
    assignStored(isCrossfadeEnabled_, isOn, isCrossfadeEnabledKey,
                 &PlaybackSettings::isCrossfadeEnabledChanged);
}

// In milliseconds, 500 when nothing is stored. The duration is kept apart from the crossfade
// switch, so it survives switching the crossfade off.
void PlaybackSettings::setCrossfadeDuration(double milliseconds) {
    assignStored(crossfadeDuration_, milliseconds, crossfadeDurationKey,
                 &PlaybackSettings::crossfadeDurationChanged);
}

void PlaybackSettings::setOptimizeOnImport(bool isOn) {
    assignStored(optimizeOnImport_, isOn, optimizeOnImportKey,
                 &PlaybackSettings::optimizeOnImportChanged);
}

// No note is stored as an absent key, which the constructor reads back as none. The field is
// tested after the signal, so a note changed by a listener is the one stored.
void PlaybackSettings::setGlobalStopNote(std::optional<int> note) {
    globalStopNote_ = note;
    Q_EMIT globalStopNoteChanged();
    if (globalStopNote_)
        defaults_.setInteger(globalStopNoteKey, *globalStopNote_);
    else
        defaults_.remove(globalStopNoteKey);
}

void PlaybackSettings::setStopFadeOutDuration(double milliseconds) {
    assignStored(stopFadeOutDuration_, milliseconds, stopFadeOutDurationKey,
                 &PlaybackSettings::stopFadeOutDurationChanged);
}

// In seconds, unlike the two durations in milliseconds: 50 ms is passed as 0.05.
void PlaybackSettings::setVideoLatencyOffset(double seconds) {
    assignStored(videoLatencyOffset_, seconds, videoLatencyOffsetKey,
                 &PlaybackSettings::videoLatencyOffsetChanged);
}
