/*
 * Drives a one-second timer whose timeout reads the machine's figures and the shared frame
 * counters, stores each and emits its signal. A failed processor or memory reading leaves the
 * previous value in place without a signal, whereas GPU load, temperature and thermal state are
 * overwritten with whatever the reading returned.
 */
#include "monitor/SystemMonitor.h"

#include "render/RenderStats.h"

namespace {

constexpr int samplingIntervalMs = 1000;

} // namespace

SystemMonitor::SystemMonitor(const QString& root, QObject* parent)
    : QObject(parent), readings_(root) {
    if (const auto memory = readings_.memory())
        ramTotal_ = memory->totalGiB;
    thermalState_ = readings_.thermalState();
    timer_.setInterval(samplingIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SystemMonitor::sampleAll);
}

void SystemMonitor::startMonitoring() {
    if (timer_.isActive())
        return;
    // Both results are thrown away: taking the counts here drops what piled up while the timer was
    // stopped.
    RenderStats::shared().takeFrameCount();
    RenderStats::shared().takeDroppedCount();
    timer_.start();
}

void SystemMonitor::stopMonitoring() {
    timer_.stop();
}

void SystemMonitor::sampleAll() {
    sampleCpu();
    sampleRam();
    sampleGpu();
    sampleFrames();
    sampleTemperature();
}

void SystemMonitor::sampleCpu() {
    auto ticks = readings_.cpuTicks();
    if (!ticks)
        return;
    // The first pass only sets the baseline, so cpuUsage_ keeps its value and no signal goes out.
    if (const auto load = cpuLoad_.update(std::move(*ticks))) {
        cpuUsage_ = *load;
        Q_EMIT cpuUsageChanged();
    }
}

void SystemMonitor::sampleRam() {
    const auto memory = readings_.memory();
    if (!memory)
        return;
    ramUsage_ = memory->usedGiB;
    Q_EMIT ramUsageChanged();
    // The total is read once, in the constructor, and stays 0 if that failed; the test avoids
    // dividing by it. 8 of 32 GiB gives 0.25.
    ramPercentage_ = ramTotal_ > 0 ? ramUsage_ / ramTotal_ : 0;
    Q_EMIT ramPercentageChanged();
}

void SystemMonitor::sampleGpu() {
    gpuUsage_ = readings_.gpuLoad();
    Q_EMIT gpuUsageChanged();
}

void SystemMonitor::sampleFrames() {
    RenderStats& stats = RenderStats::shared();
    fps_ = stats.takeFrameCount();
    Q_EMIT fpsChanged();
    droppedFrames_ = stats.takeDroppedCount();
    Q_EMIT droppedFramesChanged();
    totalDroppedFrames_ = stats.totalDroppedFrames();
    Q_EMIT totalDroppedFramesChanged();
}

// Linux has no notification of thermal changes: the state is read again with each pass.
void SystemMonitor::sampleTemperature() {
    cpuTemperature_ = readings_.cpuTemperature();
    Q_EMIT cpuTemperatureChanged();
    thermalState_ = readings_.thermalState();
    Q_EMIT thermalStateChanged();
}
