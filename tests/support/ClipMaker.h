#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// Makes small video clips with the `ffmpeg` tool for tests, in a temporary folder that lives
// as long as the maker. Nothing binary is kept in the repository. Each clip is made once a run of
// the test program (FixtureCache) and copied into the maker's folder, so a test may change its
// clips.
//
//   ClipMaker clips;
//   const QString path = clips.make(ClipMaker::Spec().rate("24000/1001").seconds(0.5));
class ClipMaker {
public:
    enum class PixelFormat { Yuv420p, Yuvj420p, Yuv420p10, Rgb };
    enum class Codec { H264, Hevc, Mjpeg, ProRes };

    // What to make; every setter returns the description itself, so a test writes only what
    // matters:
    // ClipMaker::Spec().rate("25").seconds(2).tone()
    struct Spec {
        // Frames per second as ffmpeg takes it: "30", "30000/1001".
        QString frameRate = QStringLiteral("30");
        int width = 64;
        int height = 36;
        double duration = 1.0;
        PixelFormat pixelFormat = PixelFormat::Yuv420p;
        Codec videoCodec = Codec::H264;
        // A 440 Hz sine tone as AAC sound.
        bool hasTone = false;
        // An ffmpeg lavfi audio source graph for the sound instead of the tone (at 44.1 kHz
        // unless the graph says otherwise), stored as AAC.
        std::optional<QString> soundGraph;
        // The sound as signed 16-bit samples instead of AAC (in a container that takes them).
        bool isSoundUncompressed = false;
        // The sound alone, without a video track (a tone unless a sound graph is given).
        bool isSoundOnly = false;
        // The rotate tag of the video track, in degrees, which the file keeps as its display
        // matrix: with 90, ffmpeg shows the picture turned a quarter counter-clockwise.
        int displayRotation = 0;
        // One solid colour instead of the moving test picture.
        std::optional<QColor> solidColour;
        // An ffmpeg lavfi filter graph that draws the picture instead, at the clip's size and
        // rate: "%1" stands for the size ("64x36"), "%2" for the rate.
        std::optional<QString> pictureGraph;
        // Container by file extension: "mp4", "mkv", "mov", "mjpeg" (raw, without a frame rate).
        QString extension = QStringLiteral("mp4");
        // Puts the index at the front of an MP4 ("faststart").
        bool isIndexFirst = false;
        // Every frame a key frame.
        bool isAllKeyFrames = false;
        // Further tags of the video track, "key=value". Matroska keeps an upper-case "ROTATE"
        // as a plain tag, not as a display matrix.
        QStringList videoTags;
        // The video track's four-character code in the container ("hvc1"), else ffmpeg's choice.
        QString codecTag;

        Spec& rate(const QString& value) {
            frameRate = value;
            return *this;
        }
        Spec& size(int w, int h) {
            width = w;
            height = h;
            return *this;
        }
        Spec& seconds(double value) {
            duration = value;
            return *this;
        }
        Spec& format(PixelFormat value) {
            pixelFormat = value;
            return *this;
        }
        Spec& codec(Codec value) {
            videoCodec = value;
            return *this;
        }
        Spec& tone() {
            hasTone = true;
            return *this;
        }
        Spec& sound(const QString& value) {
            soundGraph = value;
            return *this;
        }
        Spec& uncompressedSound() {
            isSoundUncompressed = true;
            return *this;
        }
        Spec& soundOnly() {
            isSoundOnly = true;
            hasTone = true;
            return *this;
        }
        Spec& rotated(int degrees) {
            displayRotation = degrees;
            return *this;
        }
        Spec& graph(const QString& value) {
            pictureGraph = value;
            return *this;
        }
        Spec& colour(const QColor& value) {
            solidColour = value;
            return *this;
        }
        Spec& container(const QString& value) {
            extension = value;
            return *this;
        }
        Spec& indexFirst() {
            isIndexFirst = true;
            return *this;
        }
        Spec& allKeyFrames() {
            isAllKeyFrames = true;
            return *this;
        }
        Spec& fourcc(const QString& value) {
            codecTag = value;
            return *this;
        }
        Spec& videoTag(const QString& keyAndValue) {
            videoTags << keyAndValue;
            return *this;
        }
    };

    ClipMaker();

    // The clip's path; an empty string (and a test failure) when ffmpeg fails.
    QString make(const Spec& spec);
    // A path in the maker's folder for a file the test writes itself.
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    int count_ = 0;
};
