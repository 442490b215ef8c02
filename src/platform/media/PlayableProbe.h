#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Finds out in the background whether a file can be played: it opens safely, has a video track
// and the track's codec can be decoded. The answer comes on the main thread, unless `context`
// is gone by then.
namespace PlayableProbe {

struct Result {
    bool isPlayable = false;
    QString errorText; // why not, for the performer
    double duration = 0;
    double nominalFrameRate = 0;
};

void load(const QString& path, QObject* context, std::function<void(const Result&)> completion);

} // namespace PlayableProbe
