#include "playback/VideoPlayerModel.h"

#include "platform/Bookmark.h"
#include "platform/MainThreadDeleter.h"
#include "platform/QtAudioOutputDeviceList.h"
#include "platform/QtFileDialogs.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"

#include <QImageReader>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

// The settings keys of the model (the three audio keys are the device manager's).
const QString autoArmNextKey = QStringLiteral("autoArmNext");
const QString confirmBlackoutKey = QStringLiteral("confirmBlackout");
const QString showFallbackAfterFirstPlayKey = QStringLiteral("showFallbackAfterFirstPlay");
const QString isCrossfadeEnabledKey = QStringLiteral("isCrossfadeEnabled");
const QString crossfadeDurationKey = QStringLiteral("crossfadeDuration");
const QString optimizeOnImportKey = QStringLiteral("optimizeOnImport");
const QString globalStopNoteKey = QStringLiteral("globalStopNote");
const QString stopFadeOutDurationKey = QStringLiteral("stopFadeOutDuration");
const QString videoLatencyOffsetKey = QStringLiteral("videoLatencyOffset");

std::shared_ptr<MediaPlayer> makePlayer(const AudioSinkFactory& audioSinks) {
    return audioSinks ? makeMainThreadShared<MediaPlayer>(audioSinks)
                      : makeMainThreadShared<MediaPlayer>();
}

} // namespace

const QString VideoPlayerModel::fallbackBookmarkKey = QStringLiteral("fallbackImageBookmark");
const QString VideoPlayerModel::projectFileFilter = QStringLiteral("JSON (*.json)");

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, QObject* parent)
    : VideoPlayerModel(defaults, Platform(), parent) {}

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, Platform platform, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(*platform.clock), bookmarks_(defaults),
      fileDialogs_(std::make_unique<QtFileDialogs>()), playerA_(makePlayer(platform.audioSinks)),
      playerB_(makePlayer(platform.audioSinks)),
      audioDevices_(platform.audioDevices ? platform.audioDevices
                                          : std::make_shared<QtAudioOutputDeviceList>()),
      audioDeviceManager_(defaults, *audioDevices_) {
    readSettings();
    choreographyTimer_.setTimerType(Qt::PreciseTimer);
    choreographyTimer_.setInterval(playbackClockPeriodMs);
    connect(&choreographyTimer_, &QTimer::timeout, this, &VideoPlayerModel::choreographyTick);
    stopFadeTimer_.setTimerType(Qt::PreciseTimer);
    stopFadeTimer_.setInterval(stopFadeTickMs);
    connect(&stopFadeTimer_, &QTimer::timeout, this, &VideoPlayerModel::stopFadeTick);

    // The audio choices are the only settings that construction writes back.
    audioDeviceManager_.setPlayers(playerA_, playerB_);
    refreshAudioOutputDevices();
    applyOutputDevice();
    applyVolume();
    loadFallbackImage();
    // The system tells of device changes on the main thread; each one is handled on its own.
    connect(audioDevices_.get(), &AudioOutputDeviceList::devicesChanged, this,
            &VideoPlayerModel::handleAudioDeviceLoss, Qt::QueuedConnection);
    refreshFastPathNotes();
}

VideoPlayerModel::~VideoPlayerModel() = default;

void VideoPlayerModel::readSettings() {
    // A key that is absent, or holds a value of another type, reads as the setting's default.
    volume_ = defaults_.doubleValue(AudioDeviceManager::volumeKey).value_or(1.0);
    isMuted_ = defaults_.boolForKey(AudioDeviceManager::isMutedKey);
    selectedAudioDeviceID_ =
        defaults_.stringValue(AudioDeviceManager::outputDeviceKey).value_or(QString());
    autoArmNext_ = defaults_.boolForKey(autoArmNextKey);
    confirmBlackout_ = defaults_.boolValue(confirmBlackoutKey).value_or(true);
    showFallbackAfterFirstPlay_ = defaults_.boolForKey(showFallbackAfterFirstPlayKey);
    isCrossfadeEnabled_ = defaults_.boolForKey(isCrossfadeEnabledKey);
    crossfadeDuration_ = defaults_.doubleValue(crossfadeDurationKey).value_or(500);
    optimizeOnImport_ = defaults_.boolValue(optimizeOnImportKey).value_or(true);
    const auto stopNote = defaults_.integerValue(globalStopNoteKey);
    if (stopNote && *stopNote >= std::numeric_limits<int>::min() &&
        *stopNote <= std::numeric_limits<int>::max())
        globalStopNote_ = static_cast<int>(*stopNote);
    stopFadeOutDuration_ = defaults_.doubleValue(stopFadeOutDurationKey).value_or(200);
    videoLatencyOffset_ = defaults_.doubleValue(videoLatencyOffsetKey).value_or(0);
}

template <class T> void VideoPlayerModel::assignStored(T& field, T value, const QString& key) {
    assign(field, std::move(value));
    if constexpr (std::is_same_v<T, bool>)
        defaults_.setBool(key, field);
    else
        defaults_.setDouble(key, field);
}

// Volume and mute are applied and stored together whenever either changes.
void VideoPlayerModel::applyVolume() {
    audioDeviceManager_.setVolume(volume_, isMuted_);
}

void VideoPlayerModel::applyOutputDevice() {
    audioDeviceManager_.setOutputDevice(selectedAudioDeviceID_);
}

void VideoPlayerModel::applyPlayerVolume(MediaPlayer& player) const {
    player.setVolume(isMuted_ ? 0.0f : float(volume_));
}

void VideoPlayerModel::setVolume(double volume) {
    assign(volume_, volume);
    applyVolume();
}

void VideoPlayerModel::setIsMuted(bool isMuted) {
    assign(isMuted_, isMuted);
    applyVolume();
}

void VideoPlayerModel::setSelectedAudioDeviceID(const QString& deviceID) {
    assign(selectedAudioDeviceID_, deviceID);
    applyOutputDevice();
}

void VideoPlayerModel::setAutoArmNext(bool isOn) {
    assignStored(autoArmNext_, isOn, autoArmNextKey);
}

void VideoPlayerModel::setConfirmBlackout(bool isOn) {
    assignStored(confirmBlackout_, isOn, confirmBlackoutKey);
}

void VideoPlayerModel::setShowFallbackAfterFirstPlay(bool isOn) {
    assignStored(showFallbackAfterFirstPlay_, isOn, showFallbackAfterFirstPlayKey);
}

void VideoPlayerModel::setIsCrossfadeEnabled(bool isOn) {
    assignStored(isCrossfadeEnabled_, isOn, isCrossfadeEnabledKey);
}

void VideoPlayerModel::setCrossfadeDuration(double milliseconds) {
    assignStored(crossfadeDuration_, milliseconds, crossfadeDurationKey);
}

void VideoPlayerModel::setOptimizeOnImport(bool isOn) {
    assignStored(optimizeOnImport_, isOn, optimizeOnImportKey);
}

void VideoPlayerModel::setGlobalStopNote(std::optional<int> note) {
    assign(globalStopNote_, note);
    if (globalStopNote_)
        defaults_.setInteger(globalStopNoteKey, *globalStopNote_);
    else
        defaults_.remove(globalStopNoteKey);
    refreshFastPathNotes();
}

void VideoPlayerModel::setStopFadeOutDuration(double milliseconds) {
    assignStored(stopFadeOutDuration_, milliseconds, stopFadeOutDurationKey);
}

void VideoPlayerModel::setVideoLatencyOffset(double seconds) {
    assignStored(videoLatencyOffset_, seconds, videoLatencyOffsetKey);
}

void VideoPlayerModel::setIsLatencyMeasuring(bool isMeasuring) {
    assign(isLatencyMeasuring_, isMeasuring);
}

void VideoPlayerModel::setHasPlayedAtLeastOnce(bool hasPlayed) {
    assign(hasPlayedAtLeastOnce_, hasPlayed);
}

void VideoPlayerModel::setFallbackImage(const QImage& image) {
    assign(fallbackImage_, image);
}

bool VideoPlayerModel::showsFallbackImage() const {
    return !fallbackImage_.isNull() && (!showFallbackAfterFirstPlay_ || hasPlayedAtLeastOnce_);
}

void VideoPlayerModel::loadFallbackImage() {
    const auto data = defaults_.dataValue(fallbackBookmarkKey);
    if (!data)
        return;
    // A stale bookmark is used as it is: the image is read from wherever the path leads now.
    const auto resolution = Bookmark::resolve(*data);
    if (!resolution)
        return;
    const bool isAccessing = Bookmark::startAccessing(resolution->url);
    QImageReader reader(resolution->url.toLocalFile());
    const QImage image = reader.read();
    if (isAccessing)
        Bookmark::stopAccessing(resolution->url);
    if (!image.isNull())
        setFallbackImage(image);
}

void VideoPlayerModel::setSongs(const QList<Song>& songs) {
    assign(songs_, songs);
}

void VideoPlayerModel::setClipState(const QUuid& songID, ClipState state) {
    Song* song = findSong(songID);
    if (!song)
        return;
    song->state = state;
    Q_EMIT changed();
}

Song* VideoPlayerModel::findSong(const QUuid& songID) {
    const auto found = std::find_if(songs_.begin(), songs_.end(),
                                    [&](const Song& song) { return song.id == songID; });
    return found == songs_.end() ? nullptr : &*found;
}

void VideoPlayerModel::setLoadedProjectName(const QString& name) {
    assign(loadedProjectName_, std::optional<QString>(name));
}

void VideoPlayerModel::appendLog(const QString& message, bool isError) {
    LogEntry entry{QUuid::createUuid(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                   message, isError};
    logHistory_.prepend(std::move(entry));
    Q_EMIT changed();
    if (logHistory_.size() > logCapacity) {
        logHistory_.resize(logCapacity);
        Q_EMIT changed();
    }
}

void VideoPlayerModel::clearLogHistory() {
    assign(logHistory_, QList<LogEntry>());
}

QString VideoPlayerModel::formatTime(double seconds) {
    if (!std::isfinite(seconds))
        return QStringLiteral("00:00");
    // Times beyond what a 64-bit count of seconds holds are shown at that limit; a negative time
    // shows its magnitude after a minus sign.
    constexpr double limit = 9.2e18;
    const auto whole = static_cast<qint64>(std::trunc(std::clamp(seconds, -limit, limit)));
    const qint64 magnitude = whole < 0 ? -whole : whole;
    return QStringLiteral("%1%2:%3")
        .arg(whole < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

EffectManager* VideoPlayerModel::effectManager() const {
    return effectManager_;
}

void VideoPlayerModel::setEffectManager(EffectManager* manager) {
    effectManager_ = manager;
}

void VideoPlayerModel::setChoreographyEngine(std::shared_ptr<ChoreographyEngine> engine) {
    choreographyEngine_ = std::move(engine);
}

MidiEffectEngine* VideoPlayerModel::midiEffectEngine() const {
    return midiEffectEngine_;
}

// The fast path follows what the MIDI effect engine and MIDI learn would take first.
void VideoPlayerModel::setMidiEffectEngine(MidiEffectEngine* engine) {
    midiEffectEngine_ = engine;
    if (engine) {
        connect(engine, &MidiEffectPresetStore::mappingsChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
        connect(engine, &MidiEffectPresetStore::presetsChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
    }
    refreshFastPathNotes();
}

void VideoPlayerModel::setTriggerRouter(TriggerRouter* router) {
    triggerRouter_ = router;
    if (router)
        connect(router, &TriggerRouter::isMidiLearnArmedChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
    refreshFastPathNotes();
}

void VideoPlayerModel::setFileDialogs(std::unique_ptr<FileDialogs> dialogs) {
    fileDialogs_ = std::move(dialogs);
}
