#include "services/PlaybackRemoteControl.h"

#include "output/OutputControl.h"
#include "output/SyphonOutputManager.h"
#include "platform/Log.h"
#include "playback/VideoPlayerModel.h"
#include "services/DashboardPage.h"
#include "services/HealthPayload.h"

namespace {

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

PlaybackRemoteControl::PlaybackRemoteControl(RemoteLinks links) : links_(std::move(links)) {
    sinceStart_.start();
}

void PlaybackRemoteControl::triggerNote(qint64 note) {
    VideoPlayerModel* model = links_.videoModel;
    qCDebug(Log::network(), "[HealthServer] Triggering note %lld, videoModel=%s",
            static_cast<long long>(note), model ? "ok" : "nil");
    const Song* song = firstSongOnNote(model, note);
    lastTriggerName_ = !song                  ? QStringLiteral("Note %1").arg(note)
                       : song->name.isEmpty() ? song->displayName()
                                              : song->name;
    sinceLastTrigger_.start();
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

std::optional<bool> PlaybackRemoteControl::toggleLive() {
    if (!links_.output || !links_.videoModel || !links_.effectManager)
        return std::nullopt;
    links_.output->toggleOutput(*links_.videoModel, links_.effectManager, links_.syphonManager);
    return links_.output->isOutputVisible();
}

QByteArray PlaybackRemoteControl::statusJson() {
    return HealthPayload::gather(links_, sinceStart_, lastTriggerName_, sinceLastTrigger_)
        .toJson(JsonStringLiteral::Escape::slash);
}

QByteArray PlaybackRemoteControl::dashboardPage() {
    return DashboardPage::html(
        HealthPayload::gather(links_, sinceStart_, lastTriggerName_, sinceLastTrigger_));
}
