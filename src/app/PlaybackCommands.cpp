/*
 * Ties three menu actions to the output window manager. Two of them call the manager directly,
 * while blackout goes out as a notification. The manager holds the state: its two change signals
 * connected here lead to refresh(), which reads everything again and sets the title, the enabled
 * states and the check mark.
 */
#include "app/PlaybackCommands.h"

#include "output-ui/OutputWindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QAction>

PlaybackCommands::PlaybackCommands(OutputWindowManager& windowManager, QObject* parent)
    : QObject(parent), windowManager_(windowManager) {
    toggleOutput_ = new QAction(this);
    toggleOutput_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(toggleOutput_, &QAction::triggered, &windowManager_,
            &OutputWindowManager::toggleOutput);

    blackout_ = new QAction(tr("Blackout"), this);
    blackout_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(blackout_, &QAction::triggered, this, [this] {
        // The menu may have been built before the output closed: check again.
        if (windowManager_.isOutputVisible())
            NotificationCenter::defaultCenter().post(NotificationName::requestBlackout);
    });

    testPattern_ = new QAction(tr("Test Pattern"), this);
    testPattern_->setShortcut(QKeySequence(Qt::Key_T));
    testPattern_->setCheckable(true);
    // Unlike toggled, triggered is not emitted by setChecked(), so the update in refresh() does
    // not call back into the manager.
    connect(testPattern_, &QAction::triggered, &windowManager_,
            &OutputWindowManager::setShowTestPattern);

    connect(&windowManager_, &OutputWindowManager::isOutputVisibleChanged, this,
            &PlaybackCommands::refresh);
    connect(&windowManager_, &OutputWindowManager::showTestPatternChanged, this,
            &PlaybackCommands::refresh);
    // The output action was made without a title; this first call gives it one.
    refresh();
}

void PlaybackCommands::refresh() {
    const bool isLive = windowManager_.isOutputVisible();
    toggleOutput_->setText(isLive ? tr("Stop Output") : tr("Go Live"));
    blackout_->setEnabled(isLive);
    testPattern_->setEnabled(isLive);
    testPattern_->setChecked(windowManager_.showTestPattern());
}
