#pragma once

#include "services/BundlePhase.h"

#include <QString>

#include <functional>

// How far a bundle operation has come, as its worker reports it to the main thread.
struct BundleProgress {
    BundlePhase phase = BundlePhase::idle;
    float progress = 0;
    QString currentFilename;
};

using BundleProgressReport = std::function<void(const BundleProgress&)>;
