/*
 * Registers one process-wide callback that drops FFmpeg's chatter and passes the rest to the
 * application's log.
 */
#include "platform/media/FfmpegLog.h"

#include "platform/Log.h"

#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

void forward(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg's levels grow as messages matter less, so a greater value is less severe.
    if (level > AV_LOG_WARNING)
        return;
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &printPrefix);
    qCDebug(Log::playback()).noquote() << "[FFmpeg]" << QString::fromUtf8(line).trimmed();
}

} // namespace

void FfmpegLog::install() {
    static std::once_flag once;
    // Later and concurrent calls find the callback already set.
    std::call_once(once, [] { av_log_set_callback(forward); });
}
