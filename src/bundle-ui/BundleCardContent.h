#pragma once

#include "services/BundlePhase.h"

#include <QString>

#include <optional>

class ProjectBundleManager;

// What the bundle progress card shows for the manager's state, worked out without widgets.
struct BundleCardContent {
    enum class Bar { none, indeterminate, determinate };

    bool isShown = false; // only while an export or an import runs
    QString title;        // "Exporting Bundle" or "Importing Bundle"
    std::optional<QString> filename;
    QString phaseText;
    std::optional<QString> percentage; // "42%"
    bool showsSpinner = false;
    bool showsWarning = false;
    bool showsCancel = false;
    Bar bar = Bar::none;
    float barValue = 0;
    std::optional<QString> error;

    // The manager's published state, as the card reads it.
    struct State {
        bool isExporting = false;
        bool isImporting = false;
        BundlePhase phase = BundlePhase::idle;
        float progress = 0;
        std::optional<QString> currentFilename;
        std::optional<QString> errorMessage;
    };

    static BundleCardContent of(const State& state);
    static BundleCardContent of(const ProjectBundleManager& manager);
    // The text shown for each phase ("Collecting files…"); empty for idle.
    static QString phaseTextOf(BundlePhase phase);
};
