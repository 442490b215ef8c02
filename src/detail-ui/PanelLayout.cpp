/*
 * Keeps the panel choices in memory and copies four of them to the user defaults. The constructor
 * loads these once; from then on each of their setters changes the member, emits the signal and
 * stores the value, in that order, so a directly connected slot reads the new value from the
 * getter before it is stored. Column visibility takes the same path without the store.
 */
#include "detail-ui/PanelLayout.h"

#include "platform/UserDefaults.h"

const QString PanelLayout::showLogKey = QStringLiteral("showLog");
const QString PanelLayout::showSystemMonitorKey = QStringLiteral("showSystemMonitor");
const QString PanelLayout::logMonitorSplitRatioKey = QStringLiteral("logMonitorSplitRatio");
const QString PanelLayout::previewHeightRatioKey = QStringLiteral("previewHeightRatio");

// Only a missing value gives way to the default: a stored false or a ratio of 0 is kept.
PanelLayout::PanelLayout(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), showLog_(defaults.boolValue(showLogKey).value_or(true)),
      showSystemMonitor_(defaults.boolValue(showSystemMonitorKey).value_or(true)),
      logMonitorSplitRatio_(
          defaults.doubleValue(logMonitorSplitRatioKey).value_or(defaultLogMonitorSplitRatio)),
      previewHeightRatio_(
          defaults.doubleValue(previewHeightRatioKey).value_or(defaultPreviewHeightRatio)) {}

void PanelLayout::setColumnVisibility(ColumnVisibility visibility) {
    columnVisibility_ = visibility;
    Q_EMIT columnVisibilityChanged();
}

// Equal values are not filtered out, so a slot on this signal must not assign the property
// unconditionally, or it recurses.
void PanelLayout::setShowLog(bool isShown) {
    showLog_ = isShown;
    Q_EMIT showLogChanged();
    defaults_.setBool(showLogKey, isShown);
}

void PanelLayout::setShowSystemMonitor(bool isShown) {
    showSystemMonitor_ = isShown;
    Q_EMIT showSystemMonitorChanged();
    defaults_.setBool(showSystemMonitorKey, isShown);
}

void PanelLayout::setLogMonitorSplitRatio(double ratio) {
    logMonitorSplitRatio_ = ratio;
    Q_EMIT logMonitorSplitRatioChanged();
    defaults_.setDouble(logMonitorSplitRatioKey, ratio);
}

void PanelLayout::setPreviewHeightRatio(double ratio) {
    previewHeightRatio_ = ratio;
    Q_EMIT previewHeightRatioChanged();
    defaults_.setDouble(previewHeightRatioKey, ratio);
}

void PanelLayout::toggleSidebar() {
    setColumnVisibility(columnVisibility_ == ColumnVisibility::all ? ColumnVisibility::detailOnly
                                                                   : ColumnVisibility::all);
}

// Slots run between the steps and can still read old values of the later choices.
void PanelLayout::resetLayout() {
    setColumnVisibility(ColumnVisibility::all);
    setShowLog(true);
    setShowSystemMonitor(true);
    setLogMonitorSplitRatio(defaultLogMonitorSplitRatio);
    setPreviewHeightRatio(defaultPreviewHeightRatio);
}
