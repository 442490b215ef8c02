#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_thread_loop;
struct spa_hook;

// A video consumer for tests: a PipeWire input stream that keeps the size and the first pixel of
// the frames it receives. It is linked to a source with pw-link.
class PipeWireConsumer {
public:
    static constexpr const char* nodeName = "corvanel-test-consumer";

    PipeWireConsumer();
    ~PipeWireConsumer();

    bool isConnected() const { return stream_ != nullptr; }
    int framesReceived() const;
    QSize frameSize() const;
    // The colour of the first pixel of the last frame (B, G, R, x in memory).
    QColor firstPixel() const;

    // Loop thread.
    void formatChanged(QSize size);
    void process();

private:
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    std::unique_ptr<spa_hook> listener_;
    mutable std::mutex mutex_;
    int frames_ = 0;
    QSize size_;
    QColor firstPixel_;
};
