/*
 * Records what opening the item found: the values are stored before the status, and the signal
 * goes last, so that listeners read a complete state.
 */
#include "platform/media/MediaItem.h"

MediaItem::MediaItem(const QString& path, QObject* parent) : QObject(parent), path_(path) {}

void MediaItem::markReady(double duration, double nominalFrameRate, bool hasAudio) {
    duration_ = duration;
    nominalFrameRate_ = nominalFrameRate;
    hasAudio_ = hasAudio;
    status_ = Status::ReadyToPlay;
    Q_EMIT statusChanged();
}

void MediaItem::markFailed(const QString& errorText) {
    errorText_ = errorText;
    status_ = Status::Failed;
    Q_EMIT statusChanged();
}
