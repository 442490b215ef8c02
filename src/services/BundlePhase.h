#pragma once

#include "platform/RawValueTable.h"

// Where a bundle export or import stands. An export passes through collectingFiles and
// compressingBundle, an import through extractingBundle, installingShaders and
// creatingBookmarks; both end in done or failed and then return to idle.
enum class BundlePhase {
    idle,
    collectingFiles,   // the videos are written into the archive
    compressingBundle, // the shaders, the project and the manifest, and the archive is finished
    extractingBundle,  // the archive is checked and unpacked
    installingShaders, // the bundle's shaders go into the generators folder
    creatingBookmarks, // the songs are pointed at their unpacked videos
    done,
    failed,
};

template <> struct EnumRawValues<BundlePhase> {
    static constexpr RawValueTable<BundlePhase, 8> table{{{
        {BundlePhase::idle, "idle"},
        {BundlePhase::collectingFiles, "collectingFiles"},
        {BundlePhase::compressingBundle, "compressingBundle"},
        {BundlePhase::extractingBundle, "extractingBundle"},
        {BundlePhase::installingShaders, "installingShaders"},
        {BundlePhase::creatingBookmarks, "creatingBookmarks"},
        {BundlePhase::done, "done"},
        {BundlePhase::failed, "failed"},
    }}};
};
