/*
 * Moves the mapping list to and from a file the performer chooses. Both directions go through
 * AudioMappingStore's encode and decode, so an exported file has the same form as the stored
 * setting. Import checks in turn for a cancelled dialog, an unreadable file and a file without a
 * usable entry, and touches the live list only after all three.
 */
#include "audio/AudioMappingFile.h"

#include "audio/AudioMappingStore.h"
#include "audio/AudioMappings.h"
#include "platform/AtomicFile.h"
#include "platform/FileDialogs.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

namespace {

const QStringList jsonFiles = {QStringLiteral("JSON (*.json)")};

} // namespace

void AudioMappingFile::exportMappings(const AudioMappings& mappings, FileDialogs& dialogs) {
    const std::optional<QUrl> url = dialogs.chooseFileToSave(proposedName, jsonFiles);
    // No URL means no file was chosen, which ends the export without a log entry.
    if (!url)
        return;
    QString error;
    if (!AtomicFile::write(url->toLocalFile(), AudioMappingStore::encode(mappings.mappings()),
                           &error))
        qCCritical(Log::audio()).noquote()
            << "[AudioReactiveEngine] Failed to export mappings:" << error;
}

void AudioMappingFile::importMappings(AudioMappings& mappings, FileDialogs& dialogs, bool merge) {
    const std::optional<QUrl> url = dialogs.chooseFileToOpen(jsonFiles);
    if (!url)
        return;
    // The size limit is handed to the read itself, so an oversized file is meant to stop here,
    // before any JSON parsing.
    const WholeFile file = WholeFile::read(url->toLocalFile(), largestFileSize);
    if (!file.isRead()) {
        qCCritical(Log::audio()).noquote()
            << "[AudioReactiveEngine] Failed to import mappings:" << file.error();
        return;
    }
    const AudioMappingListReader::Result read = AudioMappingStore::decode(file.bytes());
    // Each skipped entry is logged even when others were readable and are still imported.
    for (const QString& skipped : read.skipped)
        qCCritical(Log::audio()).noquote()
            << "[AudioReactiveEngine] Failed to import mappings:" << skipped;
    // A file of which nothing could be read changes nothing.
    if (read.mappings.isEmpty() && !read.skipped.isEmpty())
        return;
    // A valid but empty list also gets here, since it has no skipped notes; without merge it
    // stands as the replacement list.
    mappings.importMappings(read.mappings, merge);
}
