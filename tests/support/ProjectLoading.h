#pragma once

#include "playback/ProjectDocument.h"
#include "support/WaitUntil.h"

// A project is read on a pool thread: waits until the one chosen for a load is in place, or
// refused.
inline void waitForProjectLoad(const ProjectDocument& project) {
    waitUntil([&] { return !project.isLoading(); });
}
