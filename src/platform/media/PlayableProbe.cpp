/*
 * Tries a file out on a pool thread by opening it and a decoder for its video track, then posts
 * the outcome to the thread of the context object.
 */
#include "platform/media/PlayableProbe.h"

#include "platform/media/MediaFile.h"
#include "platform/media/StreamDecoder.h"

#include <QPointer>
#include <QtConcurrent>

void PlayableProbe::load(const QString& path, QObject* context,
                         std::function<void(const Result&)> completion) {
    QPointer<QObject> guard(context);
    (void)QtConcurrent::run([path, guard, completion = std::move(completion)] {
        Result result;
        auto file = MediaFile::open(path, nullptr, &result.errorText);
        // The decoder is opened only as a trial and dropped at once; on failure errorText holds
        // the reason.
        if (file && StreamDecoder::open(file->videoStream(), &result.errorText)) {
            result.isPlayable = true;
            result.duration = file->duration();
            result.nominalFrameRate = file->nominalFrameRate();
        }
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, completion, result] {
                if (guard)
                    completion(result);
            },
            Qt::QueuedConnection);
    });
}
