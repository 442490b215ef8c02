/*
 * Makes video test files by running the ffmpeg tool and hands back their paths. Both entry points
 * look in one temporary folder first and start ffmpeg only when no file has the name yet, so
 * encoding is paid for on the first call.
 */
#include "BenchClip.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QTemporaryDir& benchFolder() {
    // Deleted with its contents when static objects are destroyed at exit; the returned paths hold
    // until then.
    static QTemporaryDir folder;
    return folder;
}

void runFfmpeg(const QStringList& arguments) {
    QProcess ffmpeg;
    // With -y ffmpeg overwrites without asking, so no prompt can stall the wait below, which has
    // no time limit.
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + arguments);
    ffmpeg.waitForFinished(-1);
    if (ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
}

} // namespace

QString benchClip(const QString& name, const QString& picture, const QString& sound, int seconds) {
    const QString path = benchFolder().filePath(name + ".mp4");
    // The name alone decides: a later call with other arguments, here or in CameraClip::path(),
    // gets the first clip of that name.
    if (QFile::exists(path))
        return path;
    runFfmpeg({"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", sound, "-t",
               QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
               "yuv420p", "-c:a", "aac", path});
    return path;
}

QString CameraClip::path(const QString& name) const {
    const QString path = benchFolder().filePath(name + ".mp4");
    if (QFile::exists(path))
        return path;
    // 20 Mb/s for a 1080p picture, as consumer cameras record it.
    const double megabits = 20.0 * size.width() * size.height() / (1920.0 * 1080.0);
    // Truncated to whole kilobits: 1280x720 gives 8888k, 3840x2160 gives 80000k.
    const QString bitRate = QString::number(int(megabits * 1000)) + "k";
    // `picture` must end where an option can follow: "testsrc2=" becomes
    // "testsrc2=size=1920x1080:rate=30,noise=alls=14:allf=t".
    const QString source = picture + QStringLiteral("size=%1x%2:rate=%3,noise=alls=14:allf=t")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(rate);
    QStringList arguments{"-f", "lavfi", "-i", source, "-t", QString::number(seconds), "-b:v",
                          bitRate, "-maxrate", bitRate, "-bufsize", bitRate,
                          // A group of pictures of two seconds, with B-frames.
                          "-g", QString::number(2 * rate), "-bf", "2"};
    if (codec == Codec::h264)
        arguments << "-c:v"
                  << "libx264"
                  << "-profile:v"
                  << "high"
                  << "-preset"
                  << "fast"
                  << "-pix_fmt"
                  << "yuv420p";
    else
        arguments << "-c:v"
                  << "libx265"
                  << "-preset"
                  << "fast"
                  << "-pix_fmt"
                  << "yuv420p10le"
                  << "-x265-params"
                  << "log-level=error"
                  << "-tag:v"
                  << "hvc1";
    runFfmpeg(arguments << path);
    return path;
}
