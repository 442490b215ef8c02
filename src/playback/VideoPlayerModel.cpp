/*
 * Builds the parts of playback, wires them to each other and passes a few calls on to them. The
 * two shorter constructors fill in defaults and end in the third, which does all the work. Members
 * are initialised in the order the header declares them, so each part must be declared after the
 * parts its constructor uses.
 */
#include "playback/VideoPlayerModel.h"

#include "platform/FileDialogs.h"
#include "platform/QtAudioOutputDeviceList.h"
#include "render/EffectManager.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"

#include <cmath>

namespace {

std::shared_ptr<AudioOutputDeviceList>
devicesOrSystem(std::shared_ptr<AudioOutputDeviceList> list) {
    // A null list is replaced here, so the sound output is built with a real device list in either
    // case.
    return list ? std::move(list) : std::make_shared<QtAudioOutputDeviceList>();
}

} // namespace

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, QObject* parent)
    : VideoPlayerModel(defaults, Platform(), parent) {}

VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, Platform platform, QObject* parent)
    : VideoPlayerModel(defaults, std::move(platform), Shared(), parent) {}

// links_ is a reference, so a record passed in must outlive the model; managers that its owner
// fills in later are then seen through it.
VideoPlayerModel::VideoPlayerModel(UserDefaults& defaults, Platform platform, Shared shared,
                                   QObject* parent)
    : QObject(parent), links_(shared.links ? *shared.links : noPlaybackLinks()),
      eventLog_(shared.eventLog ? std::move(shared.eventLog) : std::make_shared<EventLog>()),
      settings_(defaults), stage_(defaults, settings_), access_(defaults, setlist_, *eventLog_),
      optimizedCopies_(defaults), decks_(platform.audioSinks), state_(*platform.clock),
      audio_(defaults, devicesOrSystem(std::move(platform.audioDevices)), decks_, state_,
             *eventLog_),
      fastPath_(state_, settings_, links_), standby_(decks_, state_, audio_, fastPath_, *eventLog_),
      arming_(setlist_, access_, optimizedCopies_, state_, standby_, fastPath_, settings_,
              *eventLog_),
      playbackClock_(decks_, state_, links_, *platform.clock), generatorSources_(links_),
      controller_({setlist_, decks_, state_, stage_, access_, arming_, standby_, fastPath_, audio_,
                   settings_, *eventLog_, links_, playbackClock_, generatorSources_}),
      project_({setlist_, access_, arming_, controller_, state_, links_, *eventLog_}),
      editor_(setlist_, access_, arming_, controller_, state_, fastPath_, project_, *eventLog_) {
    setFileDialogs(std::move(platform.fileDialogs));
    connect(&settings_, &PlaybackSettings::globalStopNoteChanged, this,
            &VideoPlayerModel::refreshFastPathNotes);
    // The connection covers later changes of the stop note only, so the notes are built once by
    // hand.
    refreshFastPathNotes();
}

VideoPlayerModel::~VideoPlayerModel() = default;

QString VideoPlayerModel::formatTime(double seconds) {
    if (!std::isfinite(seconds))
        return QStringLiteral("00:00");
    // Times beyond what a 64-bit count of seconds holds are shown at that limit; a negative time
    // shows its magnitude after a minus sign.
    constexpr double limit = 9.2e18;
    // The clamp comes before the cast so that the value fits a qint64; the limit also lies inside
    // the negative range, so the negation below cannot overflow.
    const auto whole = static_cast<qint64>(std::trunc(std::clamp(seconds, -limit, limit)));
    const qint64 magnitude = whole < 0 ? -whole : whole;
    // For example, -75.9 is cut to -75 and gives "-01:15", while -0.5 is cut to 0 and gives
    // "00:00" with no sign.
    return QStringLiteral("%1%2:%3")
        .arg(whole < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

EffectManager* VideoPlayerModel::effectManager() const {
    return links_.effectManager;
}

MidiEffectEngine* VideoPlayerModel::midiEffectEngine() const {
    return links_.midiEffectEngine;
}

void VideoPlayerModel::setFileDialogs(std::shared_ptr<FileDialogs> dialogs) {
    // The first part gets a copy and the second the moved pointer, so both share one object;
    // moving first would leave the other with null.
    access_.setFileDialogs(dialogs);
    project_.setFileDialogs(std::move(dialogs));
}
