#pragma once

#include "monitor/SystemMonitor.h"

#include <QWidget>

class MonitorTile;

// The system monitor's six tiles in two rows of three: FPS, CPU, GPU, DROPS, RAM and the thermal
// state. Owns its monitor and lets it sample only while the view is on screen.
class SystemMonitorView : public QWidget {
    Q_OBJECT

public:
    // `root` is where the monitor reads the kernel's files ("/" for this machine).
    explicit SystemMonitorView(const QString& root = QStringLiteral("/"),
                               QWidget* parent = nullptr);

    SystemMonitor& monitor() { return monitor_; }
    MonitorTile* tile(int index) const { return tiles_[index]; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Shows the monitor's figures; called once per change of any of them.
    void refresh();

    SystemMonitor monitor_;
    MonitorTile* tiles_[6];
    bool refreshQueued_ = false;
};
