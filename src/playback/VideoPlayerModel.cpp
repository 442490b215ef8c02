#include "playback/VideoPlayerModel.h"

#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"

#include "platform/FileDialogs.h"
#include "platform/QtAudioOutputDeviceList.h"
#include "render/EffectManager.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"

#include <cmath>

namespace {

std::shared_ptr<AudioOutputDeviceList>
devicesOrSystem(std::shared_ptr<AudioOutputDeviceList> list) {
    return list ? std::move(list) : std::make_shared<QtAudioOutputDeviceList>();
}

} // namespace

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, QObject* parent)
    : VideoPlayerModel(defaults, Platform(), parent) {}

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, Platform platform, QObject* parent)
    : QObject(parent), settings_(defaults), stage_(defaults, settings_),
      access_(defaults, setlist_, eventLog_), optimizedCopies_(defaults),
      decks_(platform.audioSinks), state_(*platform.clock),
      audio_(defaults, devicesOrSystem(std::move(platform.audioDevices)), decks_, state_,
             eventLog_),
      fastPath_(state_, settings_, links_), standby_(decks_, state_, audio_, fastPath_, eventLog_),
      arming_(setlist_, access_, optimizedCopies_, state_, standby_, fastPath_, settings_,
              eventLog_),
      playbackClock_(decks_, state_, links_, *platform.clock), generatorSources_(links_),
      controller_({setlist_, decks_, state_, stage_, access_, arming_, standby_, fastPath_, audio_,
                   settings_, eventLog_, links_, playbackClock_, generatorSources_}),
      editor_(setlist_, access_, arming_, controller_, state_, fastPath_, eventLog_),
      project_({setlist_, access_, arming_, controller_, state_, links_, eventLog_}) {
    connect(&settings_, &PlaybackSettings::globalStopNoteChanged, this,
            &VideoPlayerModel::refreshFastPathNotes);
    refreshFastPathNotes();
}

VideoPlayerModel::~VideoPlayerModel() = default;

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
    return links_.effectManager;
}

void VideoPlayerModel::setEffectManager(EffectManager* manager) {
    links_.effectManager = manager;
}

void VideoPlayerModel::setCustomShaderManager(CustomShaderManager* manager) {
    links_.customShaderManager = manager;
}

void VideoPlayerModel::setISFShaderManager(ISFShaderManager* manager) {
    links_.isfShaderManager = manager;
}

void VideoPlayerModel::setChoreographyEngine(std::shared_ptr<ChoreographyEngine> engine) {
    links_.choreographyEngine = std::move(engine);
}

MidiEffectEngine* VideoPlayerModel::midiEffectEngine() const {
    return links_.midiEffectEngine;
}

void VideoPlayerModel::setMidiEffectEngine(MidiEffectEngine* engine) {
    links_.midiEffectEngine = engine;
    if (engine) {
        connect(engine, &MidiEffectPresetStore::mappingsChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
        connect(engine, &MidiEffectPresetStore::presetsChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
    }
    refreshFastPathNotes();
}

void VideoPlayerModel::setTriggerRouter(TriggerRouter* router) {
    links_.triggerRouter = router;
    if (router)
        connect(router, &TriggerRouter::isMidiLearnArmedChanged, this,
                &VideoPlayerModel::refreshFastPathNotes, Qt::UniqueConnection);
    refreshFastPathNotes();
}

void VideoPlayerModel::setFileDialogs(std::unique_ptr<FileDialogs> dialogs) {
    const std::shared_ptr<FileDialogs> shared(std::move(dialogs));
    access_.setFileDialogs(shared);
    project_.setFileDialogs(shared);
}
