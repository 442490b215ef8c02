#include "support/ClipMaker.h"

#include <QProcess>

#include <gtest/gtest.h>

ClipMaker::ClipMaker() = default;

QString ClipMaker::make(const Spec& spec) {
    const QString output =
        dir_.filePath(QStringLiteral("clip%1.%2").arg(++count_).arg(spec.extension));
    const QString size = QStringLiteral("%1x%2").arg(spec.width).arg(spec.height);
    const QString length = QString::number(spec.duration, 'f', 3);
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")};
    if (spec.solidColour)
        arguments << QStringLiteral("color=c=0x%1:size=%2:rate=%3")
                         .arg(spec.solidColour->name().mid(1), size, spec.frameRate);
    else
        arguments << QStringLiteral("testsrc2=size=%1:rate=%2").arg(size, spec.frameRate);
    if (spec.hasTone)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:sample_rate=48000");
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
    }
    arguments << QStringLiteral("-pix_fmt") << pixelFormat;
    if (spec.isAllKeyFrames)
        arguments << QStringLiteral("-g") << QStringLiteral("1");
    if (spec.hasTone)
        arguments << QStringLiteral("-c:a") << QStringLiteral("aac");
    if (spec.isIndexFirst)
        arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    arguments << output;

    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    const bool isDone = ffmpeg.waitForFinished(60000);
    const bool isMade =
        isDone && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    EXPECT_TRUE(isMade) << "ffmpeg " << arguments.join(QLatin1Char(' ')).toStdString() << "\n"
                        << ffmpeg.readAllStandardError().toStdString();
    return isMade ? output : QString();
}
