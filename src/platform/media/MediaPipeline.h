#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class MediaItem;
struct VideoFrame;
struct PlayerSharedState;

// The decode thread of one item: opens the file, reads ahead as far as the item asks, decodes
// pictures into the player's frame queue and sound into its audio buffer, carries out seeks,
// and reports what happens through callbacks that run on the decode thread.
class MediaPipeline {
public:
    struct Events {
        std::function<void(double duration, double nominalFrameRate, bool hasAudio)> ready;
        std::function<void(const QString& error)> failed;
        std::function<void()> prerolled;
        std::function<void(uint64_t seek)> seekFinished;
        // The last picture has been shown for its whole duration: the end time, the number of
        // the last seek carried out before (0: none), and, when the pictures stopped before the
        // file's end (it is cut off, or reading or decoding broke off), why; empty otherwise.
        // A file that breaks before any picture since the start or the last seek fails instead.
        std::function<void(double endTime, uint64_t lastSeek, const QString& breakReason)>
            reachedEnd;
    };
    enum class SeekTolerance { Exact, KeyFrame };

    MediaPipeline(std::shared_ptr<MediaItem> item, PlayerSharedState& state, Events events);
    // Stops the thread and waits for it.
    ~MediaPipeline();
    MediaPipeline(const MediaPipeline&) = delete;
    MediaPipeline& operator=(const MediaPipeline&) = delete;

    // Decodes from `time`; pictures before it are skipped (Exact) or decoding starts at the key
    // frame before it (KeyFrame, and the clock moves to that picture). Reported with its number.
    void seek(double time, SeekTolerance tolerance, uint64_t number);
    // Reports `prerolled` once the first pictures are decoded.
    void preroll();
    // Lets the thread look at the clock again at once (after play or pause). Any thread.
    void wake();

private:
    struct Decoding;
    // What one step of decoding did: nothing, some work, or it gave up on the video (the loop
    // then starts its next turn at once).
    enum class Step { idle, busy, stopped };

    // The decode thread: opens the item, then turns until it is aborted, each turn taking the
    // player's requests, reading ahead, decoding a picture and some sound, and reporting.
    void run();
    // Opens the file and its decoders and reports the item ready; reports it failed otherwise.
    bool open(Decoding& d);
    // Takes the player's requests into `d`; true when a new seek was asked for.
    bool takeRequests(Decoding& d);
    void waitForWakeRequest();
    // Reads one packet while the decoders want one or the forward buffer is short; true when
    // it read.
    bool readAhead(Decoding& d, double clockTime);
    // One step of decoding a picture when the queue has room for it: takes a picture from the
    // decoder, or feeds it a packet when it asks for one.
    Step decodePicture(Decoding& d);
    void queuePicture(Decoding& d, std::shared_ptr<VideoFrame> frame);
    Step sendVideoPacket(Decoding& d);
    // One step of decoding sound when the audio buffer has room; true when it did some work.
    bool decodeSound(Decoding& d);
    void reportPreroll(Decoding& d);
    void dropPastAndReportEnd(Decoding& d, double clockTime);
    // Sleeps a little with nothing to do, or until a request comes.
    void waitWhileIdle();
    void fail(Decoding& d, const QString& text);
    void stopDecoding(Decoding& d, const QString& text);
    static void closeDecoders(Decoding& d);
    void startSeek(Decoding& d);
    void placeSoughtPicture(Decoding& d, std::shared_ptr<VideoFrame> frame);
    void finishSeek(Decoding& d, std::shared_ptr<VideoFrame> frame);
    void holdClockForLatePicture(const VideoFrame& frame);

    std::shared_ptr<MediaItem> item_;
    PlayerSharedState& state_;
    Events events_;
    std::atomic<bool> isAborted_{false};

    std::mutex mutex_; // guards the requests below
    std::condition_variable wakeUp_;
    bool hasWakeRequest_ = false;
    bool hasSeekRequest_ = false;
    double seekTime_ = 0;
    SeekTolerance seekTolerance_ = SeekTolerance::Exact;
    uint64_t seekNumber_ = 0;
    bool hasPrerollRequest_ = false;

    std::thread thread_;
};
