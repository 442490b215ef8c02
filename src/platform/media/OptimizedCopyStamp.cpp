/*
 * Opens a movie, looks up one metadata key and reads its text as a whole number.
 */
#include "platform/media/OptimizedCopyStamp.h"

#include "platform/media/FfmpegLog.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

std::optional<qint64> OptimizedCopyStamp::recordedSourceSize(const QString& copyPath) {
    FfmpegLog::install();
    const QByteArray url = "file:" + QFile::encodeName(copyPath);
    AVFormatContext* movie = nullptr;
    AVDictionary* options = nullptr;
    // Limits FFmpeg to its file protocol; the "file:" prefix keeps a path with a colon from being
    // taken for another protocol.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Only the QuickTime reader, whatever the file holds: a copy is never anything else.
    const int opened =
        avformat_open_input(&movie, url.constData(), av_find_input_format("mov"), &options);
    av_dict_free(&options);
    if (opened < 0)
        return std::nullopt;
    std::optional<qint64> size;
    if (const AVDictionaryEntry* entry =
            av_dict_get(movie->metadata, sourceSizeKey.constData(), nullptr, 0)) {
        // Text that is not a whole number, such as "12a", counts as no record.
        bool isNumber = false;
        const qint64 value = QByteArray(entry->value).toLongLong(&isNumber);
        if (isNumber)
            size = value;
    }
    avformat_close_input(&movie);
    return size;
}
