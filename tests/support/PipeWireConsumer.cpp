/*
 * The constructor starts a PipeWire loop thread and offers one video format on an input stream.
 * From then on the loop thread calls back: a negotiated format sets the size, and each buffer
 * updates the frame count and first pixel. The test thread reads these values through getters, and
 * mutex_ guards them between the two threads.
 */
#include "support/PipeWireConsumer.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstring>

namespace {

void onParamChanged(void* data, uint32_t id, const spa_pod* param) {
    // A null param means the format was cleared; the last known size is kept.
    if (id != SPA_PARAM_Format || !param)
        return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) >= 0)
        static_cast<PipeWireConsumer*>(data)->formatChanged(
            QSize(int(info.size.width), int(info.size.height)));
}

void onProcess(void* data) {
    static_cast<PipeWireConsumer*>(data)->process();
}

const pw_stream_events events = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.param_changed = onParamChanged;
    e.process = onProcess;
    return e;
}();

} // namespace

PipeWireConsumer::PipeWireConsumer() {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("test-consumer", nullptr);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    pw_thread_loop_start(loop_);
    // The loop thread already runs, so the PipeWire objects may only be touched from here while
    // its lock is held.
    pw_thread_loop_lock(loop_);
    // Without a daemon to connect to this is null, stream_ stays null and isConnected() is false.
    core_ = pw_context_connect(context_, nullptr, 0);
    if (core_) {
        stream_ = pw_stream_new(core_, nodeName,
                                pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                  "Capture", PW_KEY_NODE_NAME, nodeName, nullptr));
        listener_ = std::make_unique<spa_hook>();
        std::memset(listener_.get(), 0, sizeof(spa_hook));
        pw_stream_add_listener(stream_, listener_.get(), &events, this);
        uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const spa_rectangle smallest = SPA_RECTANGLE(1, 1), largest = SPA_RECTANGLE(8192, 8192),
                            preferred = SPA_RECTANGLE(320, 180);
        const spa_fraction rate = SPA_FRACTION(0, 1), maxRate = SPA_FRACTION(240, 1);
        // BGRx is the only format offered, which lets process() read the bytes in a fixed order.
        // Any size from 1x1 to 8192x8192 is accepted, with 320x180 preferred.
        const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
            SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size,
            SPA_POD_CHOICE_RANGE_Rectangle(&preferred, &smallest, &largest),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &rate, &maxRate)))};
        // No autoconnect flag is given, so the stream waits to be linked. MAP_BUFFERS makes the
        // frame memory readable through data.data.
        pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    }
    pw_thread_loop_unlock(loop_);
}

PipeWireConsumer::~PipeWireConsumer() {
    // Stopping joins the loop thread, so no callback can run while the stream, core and context
    // are taken down in the reverse order of their making.
    pw_thread_loop_stop(loop_);
    if (stream_)
        pw_stream_destroy(stream_);
    if (core_)
        pw_core_disconnect(core_);
    pw_context_destroy(context_);
    pw_thread_loop_destroy(loop_);
}

void PipeWireConsumer::formatChanged(QSize size) {
    std::lock_guard lock(mutex_);
    size_ = size;
}

void PipeWireConsumer::process() {
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    if (!buffer)
        return;
    const spa_data& data = buffer->buffer->datas[0];
    // One pixel takes 4 bytes; a smaller or unmapped buffer is not counted as a frame.
    if (data.data && data.chunk->size >= 4) {
        const auto* pixel = static_cast<const uchar*>(data.data) + data.chunk->offset;
        std::lock_guard lock(mutex_);
        ++frames_;
        // Bytes 10, 20, 30 in memory become QColor(30, 20, 10).
        firstPixel_ = QColor(pixel[2], pixel[1], pixel[0]);
    }
    // Skipped buffers go back too, or the stream would run out of them.
    pw_stream_queue_buffer(stream_, buffer);
}

int PipeWireConsumer::framesReceived() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

QSize PipeWireConsumer::frameSize() const {
    std::lock_guard lock(mutex_);
    return size_;
}

QColor PipeWireConsumer::firstPixel() const {
    std::lock_guard lock(mutex_);
    return firstPixel_;
}
