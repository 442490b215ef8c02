/*
 * Turns a request into an ordered list of entries and a manifest, without opening a video. One
 * pass over a copy of the setlist names each video, notes it in the manifest's map and points the
 * song at its place in the bundle. The project and the manifest are turned into text only after
 * that pass, because both carry what it gathered.
 */
#include "services/BundleExportPlan.h"

#include "platform/UrlPaths.h"
#include "platform/Uuid.h"
#include "services/BundleExportRequest.h"
#include "services/BundleLayout.h"
#include "services/BundlePath.h"
#include "services/BundleVideoNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The kernel's source and its sidecar, as far as they exist in the generators folder. A kernel
// name is a file name there: one that would reach outside the folder names nothing.
QList<BundleEntry> shaderEntries(const QString& generatorsFolder, const QString& kernel) {
    QList<BundleEntry> entries;
    const auto components = BundlePath::components(kernel);
    // "../glow" yields no components and "sub/glow" yields two, so neither adds an entry; "glow"
    // yields one and goes on.
    if (!components || components->size() != 1)
        return entries;
    for (const QString& extension :
         {BundleLayout::kernelSourceExtension, BundleLayout::kernelSidecarExtension}) {
        const QString name = kernel + QLatin1Char('.') + extension;
        const QString source = QDir(generatorsFolder).filePath(name);
        // The source and the sidecar are tested separately: a kernel without a sidecar gives one
        // entry, and a kernel with neither file gives none.
        if (QFileInfo(source).isFile())
            entries.append({BundleEntry::Kind::file,
                            BundleLayout::shadersFolder + '/' + name,
                            source,
                            {},
                            true,
                            false,
                            name});
    }
    return entries;
}

} // namespace

BundleExportPlan BundleExportPlan::make(const BundleExportRequest& request) {
    BundleExportPlan plan;
    plan.entries_ << BundleEntry::folder(BundleLayout::videosFolder)
                  << BundleEntry::folder(BundleLayout::shadersFolder);
    if (request.includeOptimized)
        plan.entries_ << BundleEntry::folder(BundleLayout::optimizedFolder);

    // The songs are changed below, so the work is done on a copy and the request stays as it was.
    ProjectFile project = request.project;
    BundleManifest& manifest = plan.manifest_;
    BundleVideoNames names;
    QSet<QString> kernels;
    QSet<QString> copies;
    for (Song& song : project.songs) {
        if (song.customGeneratorKernelName)
            kernels.insert(*song.customGeneratorKernelName);
        if (song.isGeneratorSong())
            continue;
        ++manifest.videoCount;
        // A resolved place wins over the song's own URL, which serves when the request lists none
        // for this id.
        const QString source = request.videoSources.value(song.id, urlPath(song.url));
        const auto choice = names.nameFor(source);
        const QString bundlePath = BundleLayout::videosFolder + '/' + choice.name;
        // When two songs play one file, the second gets the same name with isNewFile false: no
        // second entry, but still its own line in the manifest's map below.
        if (choice.isNewFile)
            plan.entries_.append({BundleEntry::Kind::file,
                                  bundlePath,
                                  source,
                                  {},
                                  false,
                                  true,
                                  lastPathComponent(song.url)});
        manifest.videoFileMap.insert(uuidString(song.id), bundlePath);
        // A copy keeps its own name: the import finds the song it belongs to by that name.
        if (const QString copy = request.optimizedCopies.value(song.id);
            !copy.isEmpty() && !copies.contains(copy)) {
            copies.insert(copy);
            const QString name = QFileInfo(copy).fileName();
            plan.entries_.append({BundleEntry::Kind::file,
                                  BundleLayout::optimizedFolder + '/' + name,
                                  copy,
                                  {},
                                  false,
                                  false,
                                  name});
        }
        // Starting from an empty URL drops the old scheme and host, so only the bundle path
        // remains.
        song.url = QUrl();
        song.url.setPath(bundlePath); // a relative URL; "#" or "?" in a name stay part of it
    }
    for (const QString& kernel : kernels)
        plan.entries_ << shaderEntries(request.generatorsFolder, kernel);

    manifest.appVersion = request.appVersion;
    manifest.createdAt = request.createdAt;
    manifest.includesOptimized = request.includeOptimized;
    manifest.songCount = project.songs.size();
    manifest.shaderCount = kernels.size();
    // Both texts are fixed here: a later change to a song or a count would not reach the bundle.
    plan.entries_ << BundleEntry::text(BundleLayout::projectFile, project.encode())
                  << BundleEntry::text(BundleLayout::manifestFile, manifest.encode());
    return plan;
}
