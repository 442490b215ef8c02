/*
 * Carries out remote commands on the managers held in links_, and answers status requests from
 * status_. Each command checks the managers it needs first; those that return an optional answer
 * nullopt when one is missing. Both statusJson() and dashboardPage() render what status_ last
 * gathered, and gatherStatus() is what asks it to gather.
 */
#include "services/PlaybackRemoteControl.h"

#include "output/OutputControl.h"
#include "output/SyphonOutputManager.h"
#include "platform/Log.h"
#include "playback/VideoPlayerModel.h"
#include "services/DashboardPage.h"

namespace {

// When several songs share a note, the first in setlist order is found. The pointer is into the
// setlist, so use it at once and do not keep it.
const Song* firstSongOnNote(const VideoPlayerModel* model, qint64 note) {
    if (!model)
        return nullptr;
    for (const Song& song : model->setlist().songs()) {
        if (song.note == note)
            return &song;
    }
    return nullptr;
}

} // namespace

// links_ is declared before status_, so it is already filled when status_ is built from it; the
// parameter has been moved from by then.
PlaybackRemoteControl::PlaybackRemoteControl(RemoteLinks links)
    : links_(std::move(links)), status_(links_) {}

// The trigger is recorded even when no song matches: note 60 then shows as "Note 60". The range
// check comes before the narrowing to int, which would turn 4294967356 into 60 and play the wrong
// song.
void PlaybackRemoteControl::triggerNote(qint64 note) {
    VideoPlayerModel* model = links_.videoModel;
    qCDebug(Log::network(), "[HealthServer] Triggering note %lld, videoModel=%s",
            static_cast<long long>(note), model ? "ok" : "nil");
    const Song* song = firstSongOnNote(model, note);
    status_.setLastTrigger(!song                  ? QStringLiteral("Note %1").arg(note)
                           : song->name.isEmpty() ? song->displayName()
                                                  : song->name);
    // Notes beyond the int range match no song of the setlist either.
    if (model && note >= INT_MIN && note <= INT_MAX)
        model->triggerNote(int(note));
}

std::optional<QString> PlaybackRemoteControl::armNote(qint64 note) {
    const Song* song = firstSongOnNote(links_.videoModel, note);
    if (!song)
        return std::nullopt;
    const QString name = song->name;
    links_.videoModel->arming().armSong(song->id);
    return name;
}

void PlaybackRemoteControl::stopPlayback() {
    if (links_.videoModel)
        links_.videoModel->stopPlayback();
}

std::optional<bool> PlaybackRemoteControl::toggleMute() {
    if (!links_.videoModel)
        return std::nullopt;
    AudioOutput& audio = links_.videoModel->audio();
    audio.setIsMuted(!audio.isMuted());
    return audio.isMuted();
}

// All three managers must be there, though only the output is switched. The answer is read back
// after the switch.
std::optional<bool> PlaybackRemoteControl::toggleLive() {
    if (!links_.output || !links_.videoModel || !links_.effectManager)
        return std::nullopt;
    links_.output->toggleOutput();
    return links_.output->isOutputVisible();
}

std::optional<QByteArray> PlaybackRemoteControl::statusJson() {
    const std::optional<HealthPayload> status = status_.gathered();
    if (!status)
        return std::nullopt;
    return status->toJson();
}

std::optional<QByteArray> PlaybackRemoteControl::dashboardPage() {
    const std::optional<HealthPayload> status = status_.gathered();
    if (!status)
        return std::nullopt;
    return DashboardPage::html(*status);
}

void PlaybackRemoteControl::gatherStatus() {
    status_.gather();
}
