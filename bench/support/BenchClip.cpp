#include "BenchClip.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

QString benchClip(const QString& name, const QString& picture, const QString& sound, int seconds) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(name + ".mp4");
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            picture,
                            "-f",
                            "lavfi",
                            "-i",
                            sound,
                            "-t",
                            QString::number(seconds),
                            "-c:v",
                            "libx264",
                            "-preset",
                            "ultrafast",
                            "-pix_fmt",
                            "yuv420p",
                            "-c:a",
                            "aac",
                            path});
    ffmpeg.waitForFinished(-1);
    return path;
}
