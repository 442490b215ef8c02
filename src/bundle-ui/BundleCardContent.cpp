/*
 * Turns the bundle manager's state into the values the progress card shows. The overload that
 * takes the manager copies its getters into a State and passes that on; the other decides
 * everything from this one snapshot, so the rules also run on plain values. With neither an export
 * nor an import running, the default content comes back, with isShown false.
 */
#include "bundle-ui/BundleCardContent.h"

#include "services/ProjectBundleManager.h"

QString BundleCardContent::phaseTextOf(BundlePhase phase) {
    switch (phase) {
    case BundlePhase::idle:
        return {};
    case BundlePhase::collectingFiles:
        return QStringLiteral("Collecting files…");
    case BundlePhase::compressingBundle:
        return QStringLiteral("Compressing bundle…");
    case BundlePhase::extractingBundle:
        return QStringLiteral("Extracting bundle…");
    case BundlePhase::installingShaders:
        return QStringLiteral("Installing shaders…");
    case BundlePhase::creatingBookmarks:
        return QStringLiteral("Setting up file access…");
    case BundlePhase::done:
        return QStringLiteral("Done");
    case BundlePhase::failed:
        return QStringLiteral("Failed");
    }
    return {};
}

BundleCardContent BundleCardContent::of(const ProjectBundleManager& manager) {
    // These fill State by position, so their order must follow its fields; the two leading bools
    // could be swapped without a compile error.
    return of({manager.isExporting(), manager.isImporting(), manager.phase(), manager.progress(),
               manager.currentFilename(), manager.errorMessage()});
}

BundleCardContent BundleCardContent::of(const State& state) {
    BundleCardContent content;
    content.isShown = state.isExporting || state.isImporting;
    if (!content.isShown)
        return content;
    const BundlePhase phase = state.phase;
    const float progress = state.progress;
    const bool hasEnded = phase == BundlePhase::done || phase == BundlePhase::failed;
    content.title =
        state.isExporting ? QStringLiteral("Exporting Bundle") : QStringLiteral("Importing Bundle");
    content.filename = state.currentFilename;
    content.phaseText = phaseTextOf(phase);
    // The cast drops the fraction, so 0.429 gives "42%". Collecting waits for progress above 0,
    // while creating bookmarks shows "0%" too.
    if ((progress > 0 && phase == BundlePhase::collectingFiles) ||
        phase == BundlePhase::creatingBookmarks)
        content.percentage = QString::number(int(progress * 100)) + QLatin1Char('%');
    content.showsSpinner = !hasEnded;
    content.showsCancel = !hasEnded;
    content.showsWarning = phase == BundlePhase::failed;
    // These two phases get the busy bar whatever the progress is; the others, done and failed
    // included, get a measured one once progress is above 0.
    if (phase == BundlePhase::compressingBundle || phase == BundlePhase::extractingBundle)
        content.bar = Bar::indeterminate;
    else if (progress > 0)
        content.bar = Bar::determinate;
    content.barValue = progress;
    content.error = state.errorMessage;
    return content;
}
