#pragma once

#include <QSize>
#include <QString>

// A clip made once per benchmark run with the ffmpeg tool: an H.264 picture from the lavfi graph
// `picture` and AAC sound from the lavfi graph `sound`, `seconds` long, named `name` in a
// temporary folder that lives as long as the run.
QString benchClip(const QString& name, const QString& picture, const QString& sound, int seconds);

// A clip as a camera or an editor writes it, made once per run in the same folder: a moving test
// picture under grain that changes every frame (so that every frame carries detail, as filmed
// pictures do), long groups of pictures with B-frames, at a camera's bit rate.
struct CameraClip {
    enum class Codec {
        // H.264 high profile, 8-bit 4:2:0, 20 Mb/s at 1080p (scaled with the picture's area).
        h264,
        // HEVC main 10, 10-bit 4:2:0, at the same rates.
        hevc10,
    };
    // The lavfi source drawn under the grain, up to its size and rate: "testsrc2=" (a moving test
    // picture), "color=c=red:".
    QString picture = QStringLiteral("testsrc2=");
    QSize size{1920, 1080};
    int rate = 30;
    int seconds = 20;
    Codec codec = Codec::h264;

    // The clip's path; made on first use.
    QString path(const QString& name) const;
};
