#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_thread_loop;
struct spa_hook;

// Shares the output picture with other applications on this machine: a PipeWire stream of media
// class "Video/Source" whose node name is the share's name. Any PipeWire client (a recorder, a
// streaming or mapping tool) that links to the node receives the frames, 32-bit BGRx, top row
// first.
//
// Without a PipeWire daemon there is no share: create() returns null and says so once in the
// log. publish() may be called from any thread (a render thread); everything else belongs to
// the thread that made the share.
class FrameShare {
public:
    // The share under `name`, or null when PipeWire cannot be reached.
    static std::unique_ptr<FrameShare> create(const QString& name);
    ~FrameShare();
    FrameShare(const FrameShare&) = delete;
    FrameShare& operator=(const FrameShare&) = delete;

    QString name() const { return name_; }
    // A consumer is linked and the stream is running.
    bool hasClients() const { return isStreaming_.load(); }

    // Sends one frame of 4-byte pixels (B, G, R, x in memory), `bytesPerLine` apart; when
    // `isBottomUp` the first row in memory is the picture's bottom row (a GL read-back). A frame
    // of another size than the last renegotiates the format; frames are dropped while nobody
    // consumes them or no buffer is free.
    void publish(const uchar* pixels, QSize size, qsizetype bytesPerLine, bool isBottomUp);

    // Copies `rows` rows of `rowBytes` bytes from `source` into `target`, turning the row order
    // round when `isBottomUp`.
    static void packRows(uchar* target, qsizetype targetStride, const uchar* source,
                         qsizetype sourceStride, qsizetype rowBytes, int rows, bool isBottomUp);

    // Stream callbacks (PipeWire's loop thread).
    void streamStateChanged(int state);
    void formatChanged(QSize size);

private:
    explicit FrameShare(QString name);
    bool connect();
    void connectStream(QSize size);

    const QString name_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    std::unique_ptr<spa_hook> streamListener_;
    std::atomic<bool> isStreaming_{false};
    // The size offered to consumers and the size they agreed to (loop lock).
    QSize offeredSize_;
    QSize negotiatedSize_;
};
