/*
 * Turns a clip description into an ffmpeg command line, looks the result up in FixtureCache under
 * a hash of that command line, and hands the test a copy of its own. The order in which make()
 * appends matters to ffmpeg: the generated picture and sound inputs come first, then the options
 * of the output, and the output path last, which is added only when a pass runs. A failed pass
 * shows up as a test failure with ffmpeg's own messages and as an empty path.
 */
#include "support/ClipMaker.h"

#include "support/FixtureCache.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs ffmpeg and waits for it. posix_spawn rather than fork: tests under ThreadSanitizer make
// clips too, and it refuses a fork of a process with threads.
bool runFfmpeg(const QStringList& arguments, const QString& logPath, QString* messages) {
    // These byte arrays own the characters that argv points to. The pointers are taken only once
    // the list is complete, since growing it could move them.
    std::vector<QByteArray> texts{QByteArrayLiteral("ffmpeg")};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    // The spawned program finds the end of its arguments by this null pointer.
    argv.push_back(nullptr);

    const QByteArray log = QFile::encodeName(logPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input ffmpeg cannot read keys from the terminal of the test run. Its
    // standard error replaces the log's former content, so the messages are those of this pass.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // When the spawn fails there is no child to wait for, and status keeps its 0, which would read
    // as a clean exit: the result therefore needs hasRun too.
    const bool hasRun = spawned == 0 && waitpid(child, &status, 0) == child;
    QFile file(logPath);
    if (file.open(QIODevice::ReadOnly))
        *messages = QString::fromLocal8Bit(file.readAll());
    // A child ended by a signal has no exit code and counts as failed.
    return hasRun && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

ClipMaker::ClipMaker() = default;

QString ClipMaker::make(const Spec& spec) {
    const QString size = QStringLiteral("%1x%2").arg(spec.width).arg(spec.height);
    // Always with a decimal point, whatever the locale: 0.5 becomes "0.500".
    const QString length = QString::number(spec.duration, 'f', 3);
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")};
    // A picture graph wins over a solid colour, and the test picture is the fallback. The colour's
    // name is "#ff0000" for red; without its first character it gives "0xff0000".
    if (spec.pictureGraph)
        arguments << spec.pictureGraph->arg(size, spec.frameRate);
    else if (spec.solidColour)
        arguments << QStringLiteral("color=c=0x%1:size=%2:rate=%3")
                         .arg(spec.solidColour->name().mid(1), size, spec.frameRate);
    else
        arguments << QStringLiteral("testsrc2=size=%1:rate=%2").arg(size, spec.frameRate);
    // A sound graph is enough by itself, and replaces the tone when both are set.
    const bool hasSound = spec.hasTone || spec.soundGraph;
    if (hasSound)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << spec.soundGraph.value_or(
                         QStringLiteral("sine=frequency=440:sample_rate=48000"));
    // Standing after the last input, the length applies to the output. The default picture and
    // tone have no end of their own, so without it ffmpeg would not stop.
    arguments << QStringLiteral("-t") << length;

    QString pixelFormat;
    switch (spec.pixelFormat) {
    case PixelFormat::Yuv420p:
        pixelFormat = QStringLiteral("yuv420p");
        break;
    case PixelFormat::Yuvj420p:
        pixelFormat = QStringLiteral("yuvj420p");
        arguments << QStringLiteral("-color_range") << QStringLiteral("pc");
        break;
    case PixelFormat::Yuv420p10:
        pixelFormat = QStringLiteral("yuv420p10le");
        break;
    case PixelFormat::Rgb:
        pixelFormat = QStringLiteral("rgb24");
        break;
    }
    switch (spec.videoCodec) {
    case Codec::H264:
        // libx264 takes no RGB input; its sibling encoder stores the RGB samples unconverted.
        arguments << QStringLiteral("-c:v")
                  << (spec.pixelFormat == PixelFormat::Rgb ? QStringLiteral("libx264rgb")
                                                           : QStringLiteral("libx264"))
                  << QStringLiteral("-preset") << QStringLiteral("ultrafast");
        break;
    case Codec::Hevc:
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx265")
                  << QStringLiteral("-preset") << QStringLiteral("ultrafast")
                  << QStringLiteral("-x265-params") << QStringLiteral("log-level=error");
        break;
    case Codec::Mjpeg:
        arguments << QStringLiteral("-c:v") << QStringLiteral("mjpeg");
        if (spec.pixelFormat == PixelFormat::Yuvj420p)
            pixelFormat = QStringLiteral("yuvj420p");
        break;
    case Codec::ProRes:
        arguments << QStringLiteral("-c:v") << QStringLiteral("prores_ks");
        // Replaces the format chosen above: ProRes clips are 10-bit 4:2:2 whatever the description
        // asks for.
        pixelFormat = QStringLiteral("yuv422p10le");
        break;
    }
    if (!spec.codecTag.isEmpty())
        arguments << QStringLiteral("-tag:v") << spec.codecTag;
    arguments << QStringLiteral("-pix_fmt") << pixelFormat;
    if (spec.isAllKeyFrames)
        arguments << QStringLiteral("-g") << QStringLiteral("1");
    if (hasSound)
        arguments << QStringLiteral("-c:a")
                  << (spec.isSoundUncompressed ? QStringLiteral("pcm_s16le")
                                               : QStringLiteral("aac"));
    if (spec.isIndexFirst)
        arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    if (spec.isSoundOnly)
        arguments << QStringLiteral("-vn");
    // Tags are written by a second pass that copies the streams: the ffmpeg tool turns
    // "rotate" into a display matrix only when it copies.
    QStringList tagging;
    if (spec.displayRotation != 0)
        tagging << QStringLiteral("-metadata:s:v:0")
                << QStringLiteral("rotate=%1").arg(spec.displayRotation);
    for (const QString& tag : spec.videoTags)
        tagging << QStringLiteral("-metadata:s:v:0") << tag;

    // The same arguments make the same clip: the cache names it after them.
    const QByteArray hash = QCryptographicHash::hash(
        (arguments + tagging).join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1);
    // Returning false makes FixtureCache remove the partial file, so a failed clip is never
    // cached.
    const auto run = [&](const QStringList& pass) {
        QString messages;
        const bool isDone = runFfmpeg(pass, dir_.filePath(QStringLiteral("ffmpeg.log")), &messages);
        EXPECT_TRUE(isDone) << "ffmpeg " << pass.join(QLatin1Char(' ')).toStdString() << "\n"
                            << messages.toStdString();
        return isDone;
    };
    // The extension is not among the hashed arguments, so the name carries it: an mp4 and an mkv
    // of the same description stay apart.
    const QString cached = FixtureCache::file(
        QStringLiteral("%1.%2").arg(QString::fromLatin1(hash.toHex()), spec.extension),
        [&](const QString& path) {
            // Each pass extends a copy of the arguments, which keeps paths out of the shared list.
            if (tagging.isEmpty())
                return run(QStringList(arguments) << path);
            // The untagged clip stays in the maker's folder, where "-y" lets the next tagged clip
            // overwrite it.
            const QString untagged = dir_.filePath(QStringLiteral("untagged.") + spec.extension);
            return run(QStringList(arguments) << untagged) &&
                   run(QStringList{QStringLiteral("-v"), QStringLiteral("error"),
                                   QStringLiteral("-y"), QStringLiteral("-i"), untagged,
                                   QStringLiteral("-c"), QStringLiteral("copy")}
                       << tagging << path);
        });
    if (cached.isEmpty())
        return {};
    // The test's own copy, which it may change or remove.
    const QString output =
        dir_.filePath(QStringLiteral("clip%1.%2").arg(++count_).arg(spec.extension));
    // QFile::copy does not overwrite, so each call needs a new name: clip1.mp4, then clip2.mp4,
    // even for equal descriptions.
    const bool isCopied = QFile::copy(cached, output);
    EXPECT_TRUE(isCopied) << "copying " << cached.toStdString() << " to " << output.toStdString();
    return isCopied ? output : QString();
}
