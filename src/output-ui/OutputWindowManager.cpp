/*
 * Opens and closes the live output and keeps the settings that shape it. goLive() chooses between
 * a window on a display and an off-screen view for the share, starts the share server before it
 * builds the view, and turns isOutputVisible true last. stopOutput() shuts the surface down,
 * closes the window and clears the pointers before it signals; it serves both the user's stop and
 * the loss of the live display. The display index and the corners are written to the user defaults
 * by their setters and read back in the constructor.
 */
#include "output-ui/OutputWindowManager.h"

#include "output-ui/OutputView.h"
#include "output-ui/OutputWindow.h"
#include "output-ui/PlayerStackView.h"
#include "output/ScreenDisplayList.h"
#include "output/SyphonOutputManager.h"
#include "platform/UserDefaults.h"
#include "render/PlayerSurface.h"

#include <limits>

const QString OutputWindowManager::selectedScreenIndexKey = QStringLiteral("selectedScreenIndex");
const QString OutputWindowManager::cornersKey = QStringLiteral("corvanelGeometryCorners");

OutputWindowManager::OutputWindowManager(UserDefaults& defaults, VideoPlayerModel& videoModel,
                                         const OutputLinks& links,
                                         std::unique_ptr<DisplayList> displays, QObject* parent)
    : QObject(parent), defaults_(defaults), videoModel_(videoModel), links_(links),
      displays_(displays ? std::move(displays) : std::make_unique<ScreenDisplayList>()) {
    const auto storedIndex = defaults.integerValue(selectedScreenIndexKey);
    // A stored number that does not fit an int is ignored, which leaves the default index 1, the
    // second display.
    if (storedIndex && *storedIndex >= std::numeric_limits<int>::min() &&
        *storedIndex <= std::numeric_limits<int>::max())
        selectedScreenIndex_ = int(*storedIndex);
    // loadCorners() goes through setCorners(), which would emit cornersChanged(); the blocker
    // silences this until the constructor ends.
    const QSignalBlocker quiet(this);
    loadCorners();
    connect(displays_.get(), &DisplayList::displaysChanged, this,
            &OutputWindowManager::displaysDidChange);
}

OutputWindowManager::~OutputWindowManager() {
    // Deletes at once instead of waiting for the event loop. The pointers are QPointers, so a
    // window whose deferred delete already ran is null here, and deleting null does nothing.
    delete persistentWindow_;
    for (const QPointer<QWidget>& window : closingWindows_)
        delete window;
}

OutputView* OutputWindowManager::outputView() const {
    return outputView_;
}

void OutputWindowManager::setShowTestPattern(bool isShown) {
    assign(showTestPattern_, isShown, &OutputWindowManager::showTestPatternChanged);
}

void OutputWindowManager::setSelectedScreenIndex(int index) {
    // The index is stored unchecked. outputDisplayIndex() applies the fallback at each use, so the
    // choice survives while its display is unplugged.
    assign(selectedScreenIndex_, index, &OutputWindowManager::selectedScreenIndexChanged);
    defaults_.setInteger(selectedScreenIndexKey, index);
}

void OutputWindowManager::setIsGeometryEditing(bool isEditing) {
    assign(isGeometryEditing_, isEditing, &OutputWindowManager::isGeometryEditingChanged);
}

void OutputWindowManager::setCorners(const QuadCorners& corners) {
    assign(corners_, corners, &OutputWindowManager::cornersChanged);
    saveCorners();
}

void OutputWindowManager::saveCorners() {
    defaults_.setData(cornersKey, corners_.toJson());
}

void OutputWindowManager::loadCorners() {
    const auto stored = defaults_.dataValue(cornersKey);
    if (!stored)
        return;
    // An undecodable value is left as it is; the corners stay.
    if (const auto corners = QuadCorners::fromJson(*stored))
        setCorners(*corners);
}

std::optional<qsizetype> OutputWindowManager::outputDisplayIndex(int selectedIndex,
                                                                 qsizetype displayCount) {
    if (displayCount <= 0)
        return std::nullopt;
    // Index 1 gives 1 with two displays but 0 with one; index -1 gives 0.
    return selectedIndex >= 0 && selectedIndex < displayCount ? selectedIndex : 0;
}

std::optional<OutputDisplay> OutputWindowManager::outputDisplay() const {
    const QList<OutputDisplay> displays = displays_->displays();
    const auto index = outputDisplayIndex(selectedScreenIndex_, displays.size());
    if (!index)
        return std::nullopt;
    return displays[*index];
}

bool OutputWindowManager::isOutputOnMainScreen() const {
    const QList<OutputDisplay> displays = displays_->displays();
    const auto display = outputDisplay();
    // The main display is the first in the list. `display` is tested before first() is called,
    // which an empty list does not allow.
    return display && display->name == displays.first().name;
}

void OutputWindowManager::observe(QObject* context, std::function<void()> changed) {
    // Going live and stopping each assign both flags, so the callback runs twice for either.
    connect(this, &OutputWindowManager::isOutputVisibleChanged, context, changed);
    connect(this, &OutputWindowManager::isSyphonOnlyChanged, context, std::move(changed));
}

void OutputWindowManager::toggleOutput() {
    if (isOutputVisible_) {
        if (links_.syphonManager)
            links_.syphonManager->stopServer();
        stopOutput();
    } else {
        goLive();
    }
}

void OutputWindowManager::goLive() {
    SyphonOutputManager* const syphonManager = links_.syphonManager;
    const qsizetype count = displays_->displays().size();
    // With sharing enabled, one display leads to the share alone; two lead to a window that feeds
    // the share as well.
    const bool isSyphonOnly = syphonManager && count < 2 && syphonManager->isEnabled();
    const auto display = outputDisplay();
    if (!isSyphonOnly && !display)
        return;
    // The output's picture is what the share carries: it starts with the output. An output for
    // the share alone does not go live without one (the event log has been told why).
    if (syphonManager)
        syphonManager->startServer();
    if (isSyphonOnly && !syphonManager->isServerRunning())
        return;

    // Emitted after the last early return, so it announces only an output that really opens.
    Q_EMIT outputWillGoLive();
    auto* view = new OutputView(videoModel_, *this, links_.effectManager, syphonManager,
                                renderActivityThreshold);
    if (isSyphonOnly) {
        // Rendered off screen for the share alone: the performer's only display stays free.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(syphonOnlySize);
        view->show();
        persistentWindow_ = view;
        liveDisplayName_.clear();
    } else {
        auto* window = new OutputWindow(view, *display);
        window->addActions(windowActions_);
        window->goLive();
        persistentWindow_ = window;
        liveDisplayName_ = display->name;
    }
    outputView_ = view;
    liveSyphonManager_ = syphonManager;
    // The view was built while this flag still had its old value; the signal makes it decide again
    // about the editor and the hint. The flag is set before isOutputVisible, so listeners to that
    // one already read the right kind of output.
    assign(isSyphonOnly_, isSyphonOnly, &OutputWindowManager::isSyphonOnlyChanged);
    assign(isOutputVisible_, true, &OutputWindowManager::isOutputVisibleChanged);
}

// Leaves the share server running: both callers stop it first.
void OutputWindowManager::stopOutput() {
    if (persistentWindow_) {
        // The output's render thread reads the model and the share manager: stop it now rather
        // than when the deferred delete runs, by which time either may be gone.
        if (outputView_)
            outputView_->decks()->surface().shutdown();
        persistentWindow_->close();
        persistentWindow_->deleteLater();
        // Drops the entries of windows already deleted, so the list does not grow with each stop.
        closingWindows_.removeAll(nullptr);
        closingWindows_.append(persistentWindow_);
    }
    persistentWindow_ = nullptr;
    outputView_ = nullptr;
    liveSyphonManager_ = nullptr;
    liveDisplayName_.clear();
    assign(isOutputVisible_, false, &OutputWindowManager::isOutputVisibleChanged);
    assign(isSyphonOnly_, false, &OutputWindowManager::isSyphonOnlyChanged);
}

void OutputWindowManager::displaysDidChange() {
    // An output for the share alone covers no display, so it cannot lose one.
    if (!isOutputVisible_ || isSyphonOnly_)
        return;
    // Displays are matched by name, so one that only moved within the list keeps the output live.
    for (const OutputDisplay& display : displays_->displays()) {
        if (display.name == liveDisplayName_)
            return;
    }
    if (liveSyphonManager_)
        liveSyphonManager_->stopServer();
    stopOutput();
    // Comes last, so listeners find the output already reported as off.
    Q_EMIT outputLost();
}
