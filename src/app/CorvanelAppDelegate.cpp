/*
 * Asks for the main window by notification, so this class needs no pointer to any window.
 */
#include "app/CorvanelAppDelegate.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

bool CorvanelAppDelegate::handleSecondLaunch(bool hasVisibleWindows) {
    if (!hasVisibleWindows)
        NotificationCenter::defaultCenter().post(NotificationName::showMainWindowRequested);
    return true;
}
