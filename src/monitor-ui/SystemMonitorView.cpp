/*
 * Connects the monitor's change signals to the tiles. Any signal queues one refresh(), which reads
 * all the figures again, passes them through MonitorTileRules and hands the results to the tiles.
 * A tile is known by its index alone, so the constructor and refresh() must agree on the order.
 * Showing and hiding the view starts and stops the monitor.
 */
#include "monitor-ui/SystemMonitorView.h"

#include "monitor-ui/MonitorTile.h"
#include "monitor-ui/MonitorTileRules.h"

#include <QGridLayout>
#include <QTimer>

namespace {

constexpr int gridSpacing = 6;
constexpr int columnCount = 3;

} // namespace

SystemMonitorView::SystemMonitorView(const QString& root, QWidget* parent)
    : QWidget(parent), monitor_(root) {
    using Kind = MonitorTile::Kind;
    // The tiles are made without a parent; adding them to the grid below makes them children of
    // this view, which then deletes them.
    tiles_[0] = new MonitorTile(Kind::stat, QStringLiteral("FPS"), QStringLiteral("speedometer"));
    tiles_[1] = new MonitorTile(Kind::gauge, QStringLiteral("CPU"), QStringLiteral("cpu"));
    tiles_[2] = new MonitorTile(Kind::gauge, QStringLiteral("GPU"), QStringLiteral("display.2"));
    tiles_[3] = new MonitorTile(Kind::stat, QStringLiteral("DROPS"),
                                QStringLiteral("exclamationmark.triangle"));
    tiles_[4] = new MonitorTile(Kind::gauge, QStringLiteral("RAM"), QStringLiteral("memorychip"));
    tiles_[5] = new MonitorTile(Kind::stat, QStringLiteral("TEMP"), QStringLiteral("thermometer"));
    tiles_[5]->setTintedValue(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(gridSpacing, gridSpacing, gridSpacing, gridSpacing);
    grid->setSpacing(gridSpacing);
    // Fills row by row: index 4, RAM, lands in row 1, column 1.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(tiles_[i], i / columnCount, i % columnCount);
    // Equal stretch gives the columns equal shares of spare width, whatever their texts.
    for (int column = 0; column < columnCount; ++column)
        grid->setColumnStretch(column, 1);

    // A pass changes every figure: the tiles are redrawn once, after the pass.
    const auto scheduleRefresh = [this] {
        if (refreshQueued_)
            return;
        refreshQueued_ = true;
        // A zero timer fires once control is back in the event loop, after the signals of the
        // running pass. With the view as context, the call is dropped if the view is deleted
        // first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the refresh, so that a change signalled from then on queues another.
            refreshQueued_ = false;
            refresh();
        });
    };
    // The braced list needs all these signals to have the same signature; one with other
    // parameters has to be connected separately.
    for (auto signal : {&SystemMonitor::cpuUsageChanged, &SystemMonitor::gpuUsageChanged,
                        &SystemMonitor::ramUsageChanged, &SystemMonitor::ramPercentageChanged,
                        &SystemMonitor::fpsChanged, &SystemMonitor::droppedFramesChanged,
                        &SystemMonitor::totalDroppedFramesChanged,
                        &SystemMonitor::thermalStateChanged, &SystemMonitor::cpuTemperatureChanged})
        connect(&monitor_, signal, this, scheduleRefresh);
    // Fills the tiles before the first pass has signalled anything.
    refresh();
}

void SystemMonitorView::refresh() {
    using Rules = MonitorTileRules;
    const SystemMonitor& m = monitor_;
    tiles_[0]->showFigure(QString::number(m.fps()), Rules::fpsColor(m.fps()));
    tiles_[1]->showFigure(Rules::percentText(m.cpuUsage()), Rules::cpuColor(m.cpuUsage()),
                          m.cpuUsage());
    tiles_[2]->showFigure(Rules::percentText(m.gpuUsage()), Rules::gpuColor(m.gpuUsage()),
                          m.gpuUsage());
    // The text is the running total, while the colour also weighs the drops of the last interval.
    tiles_[3]->showFigure(QString::number(m.totalDroppedFrames()),
                          Rules::dropsColor(m.droppedFrames(), m.totalDroppedFrames()));
    // The text shows gibibytes; the ring and colour follow the used fraction.
    tiles_[4]->showFigure(Rules::ramText(m.ramUsage()), Rules::ramColor(m.ramPercentage()),
                          m.ramPercentage());
    const auto look = Rules::thermalLook(m.thermalState());
    // This keeps the symbol's old colour; the showFigure() call after it applies the new one.
    tiles_[5]->setSymbolAndCaption(look.symbol,
                                   Rules::thermalCaption(m.thermalState(), m.cpuTemperature()));
    tiles_[5]->showFigure(Rules::thermalValueText(m.thermalState(), m.cpuTemperature()),
                          look.color);
}

void SystemMonitorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    monitor_.startMonitoring();
}

// Also arrives when a parent is hidden, so sampling stops then too.
void SystemMonitorView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    monitor_.stopMonitoring();
}
