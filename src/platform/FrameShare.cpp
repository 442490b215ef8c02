/*
 * Offers pictures to other programs as a PipeWire video source. create() connects to the daemon
 * and connectStream() offers a first format; PipeWire's loop thread then reports through the
 * callbacks, which set negotiatedSize_ and isStreaming_. publish() reads both under the loop lock
 * and copies a picture into a stream buffer only when the stream is running at exactly that
 * picture's size. A picture of another size starts a new negotiation instead of being sent.
 */
#include "platform/FrameShare.h"

#include "platform/Log.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstring>
#include <mutex>

namespace {

constexpr QSize defaultSize{1920, 1080};
constexpr int bytesPerPixel = 4;

void initialisePipeWire() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// Logs the missing daemon once per process; later attempts stay quiet.
void reportUnavailable() {
    static std::once_flag once;
    std::call_once(
        once, [] { qCWarning(Log::render) << "Frame sharing unavailable: no PipeWire daemon"; });
}

// Describes one fixed size in BGRx. A rate of 0/1 means a variable frame rate, with 240 per second
// as the stated maximum. The returned pod lies in the builder's buffer, so that buffer must live
// until the pod has been used.
const spa_pod* buildFormat(spa_pod_builder* builder, QSize size) {
    const spa_rectangle rectangle = SPA_RECTANGLE(uint32_t(size.width()), uint32_t(size.height()));
    const spa_fraction rate = SPA_FRACTION(0, 1);
    const spa_fraction maxRate = SPA_FRACTION(240, 1);
    const spa_fraction minRate = SPA_FRACTION(0, 1);
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&rectangle),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate), SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&maxRate, &minRate, &maxRate)));
}

void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
    static_cast<FrameShare*>(data)->streamStateChanged(int(state));
}

void onParamChanged(void* data, uint32_t id, const spa_pod* param) {
    // A null param means the format was cleared; negotiatedSize_ then keeps its last value.
    if (id != SPA_PARAM_Format || !param)
        return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0)
        return;
    static_cast<FrameShare*>(data)->formatChanged(
        QSize(int(info.size.width), int(info.size.height)));
}

// Static because the stream's listener keeps a pointer to this table instead of copying it.
const pw_stream_events streamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    return events;
}();

// Holds PipeWire's loop lock for a scope.
class LoopLock {
public:
    // The loop thread holds this lock while it dispatches callbacks, so they do not run during the
    // scope.
    explicit LoopLock(pw_thread_loop* loop) : loop_(loop) { pw_thread_loop_lock(loop_); }
    ~LoopLock() { pw_thread_loop_unlock(loop_); }

private:
    pw_thread_loop* loop_;
};

} // namespace

std::unique_ptr<FrameShare> FrameShare::create(const QString& name) {
    initialisePipeWire();
    // When connect() fails halfway, the destructor releases whatever was made, testing each
    // pointer.
    std::unique_ptr<FrameShare> share(new FrameShare(name));
    if (!share->connect()) {
        reportUnavailable();
        return nullptr;
    }
    qCInfo(Log::render).noquote() << "Frame sharing started:" << name;
    return share;
}

FrameShare::FrameShare(QString name) : name_(std::move(name)) {}

bool FrameShare::connect() {
    loop_ = pw_thread_loop_new("corvanel-share", nullptr);
    if (!loop_)
        return false;
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (!context_ || pw_thread_loop_start(loop_) < 0)
        return false;
    // The loop thread is running from here on, so the core and the stream are made under its lock.
    LoopLock lock(loop_);
    core_ = pw_context_connect(context_, nullptr, 0);
    if (!core_)
        return false;
    connectStream(defaultSize);
    return stream_ != nullptr;
}

void FrameShare::connectStream(QSize size) {
    const QByteArray name = name_.toUtf8();
    pw_properties* properties = pw_properties_new(
        PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
        "Source", PW_KEY_MEDIA_ROLE, "Production", PW_KEY_NODE_NAME, name.constData(),
        PW_KEY_NODE_DESCRIPTION, name.constData(), nullptr);
    // The stream takes ownership of the properties, so they are not freed here.
    stream_ = pw_stream_new(core_, name.constData(), properties);
    if (!stream_)
        return;
    // The hook is linked into the stream's listener list, so it starts zeroed and must stay at one
    // address for the stream's life.
    streamListener_ = std::make_unique<spa_hook>();
    std::memset(streamListener_.get(), 0, sizeof(spa_hook));
    pw_stream_add_listener(stream_, streamListener_.get(), &streamEvents, this);

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[] = {buildFormat(&builder, size)};
    offeredSize_ = size;
    // As the driver, the stream sets its own pace: publish() triggers each cycle. Mapped buffers
    // give publish() a pointer to write through.
    pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                      pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params,
                      1);
}

FrameShare::~FrameShare() {
    // Stopping the loop first ends its thread, so no callback reaches this object during the
    // teardown and no lock is needed. The rest goes in reverse order of creation.
    if (loop_)
        pw_thread_loop_stop(loop_);
    if (stream_)
        pw_stream_destroy(stream_);
    if (core_)
        pw_core_disconnect(core_);
    if (context_)
        pw_context_destroy(context_);
    if (loop_)
        pw_thread_loop_destroy(loop_);
}

void FrameShare::streamStateChanged(int state) {
    isStreaming_ = state == PW_STREAM_STATE_STREAMING;
}

// Answers the agreed format with the buffers it needs: 4 by default, between 2 and 8, each one
// block of tightly packed rows. For 1920×1080 the stride is 7680 bytes and the size 8294400.
void FrameShare::formatChanged(QSize size) {
    negotiatedSize_ = size;
    const int stride = size.width() * bytesPerPixel;
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
        SPA_PARAM_BUFFERS_size, SPA_POD_Int(stride * size.height()), SPA_PARAM_BUFFERS_stride,
        SPA_POD_Int(stride), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))))};
    pw_stream_update_params(stream_, params, 1);
}

void FrameShare::publish(const uchar* pixels, QSize size, qsizetype bytesPerLine, bool isBottomUp) {
    if (size.isEmpty())
        return;
    LoopLock lock(loop_);
    // The picture that brings a new size is not sent. A first picture of 1280×720 differs from the
    // default offer, so it only starts the negotiation.
    if (size != offeredSize_) {
        // Offer the new size; consumers renegotiate and frames flow again from then on.
        uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const spa_pod* params[] = {buildFormat(&builder, size)};
        offeredSize_ = size;
        pw_stream_update_params(stream_, params, 1);
        return;
    }
    if (!isStreaming_ || negotiatedSize_ != size)
        return;
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    // No buffer is free, so this picture is dropped instead of making the caller wait.
    if (!buffer)
        return;
    spa_data& data = buffer->buffer->datas[0];
    const qsizetype rowBytes = qsizetype(size.width()) * bytesPerPixel;
    const qsizetype stride = rowBytes;
    if (data.data && data.maxsize >= uint32_t(stride * size.height())) {
        packRows(static_cast<uchar*>(data.data), stride, pixels, bytesPerLine, rowBytes,
                 size.height(), isBottomUp);
        data.chunk->offset = 0;
        data.chunk->stride = int32_t(stride);
        data.chunk->size = uint32_t(stride * size.height());
    } else {
        // The dequeued buffer is still queued below, marked empty, so that it returns to the
        // stream's pool.
        data.chunk->size = 0;
    }
    pw_stream_queue_buffer(stream_, buffer);
    pw_stream_trigger_process(stream_);
}

// Copies rowBytes per row without converting pixels, leaving out any source padding: with 400 row
// bytes and a source stride of 512, 112 bytes are skipped. For three bottom-up rows, target rows
// 0, 1, 2 take source rows 2, 1, 0.
void FrameShare::packRows(uchar* target, qsizetype targetStride, const uchar* source,
                          qsizetype sourceStride, qsizetype rowBytes, int rows, bool isBottomUp) {
    for (int row = 0; row < rows; ++row) {
        const int sourceRow = isBottomUp ? rows - 1 - row : row;
        std::memcpy(target + row * targetStride, source + sourceRow * sourceStride,
                    size_t(rowBytes));
    }
}
