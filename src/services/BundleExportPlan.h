#pragma once

#include "services/BundleEntry.h"
#include "services/BundleManifest.h"

#include <QList>

struct BundleExportRequest;

// The entries of a bundle in the order they are written: the folders, the videos, the shaders
// the songs use, the project with bundle-relative video paths, and the manifest.
class BundleExportPlan {
public:
    // Reads only whether the shader files exist. Throws EncodingError for a project that JSON
    // cannot hold.
    static BundleExportPlan make(const BundleExportRequest& request);

    const QList<BundleEntry>& entries() const { return entries_; }
    const BundleManifest& manifest() const { return manifest_; }

private:
    QList<BundleEntry> entries_;
    BundleManifest manifest_;
};
