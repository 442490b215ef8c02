#pragma once

#include "monitor/CpuLoad.h"
#include "monitor/SystemReadings.h"
#include "monitor/ThermalState.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

// Whether the machine keeps up: once a second, while its view is on screen, takes the processor,
// GPU and memory load, the renderers' frame counts, the CPU temperature and the thermal state,
// and publishes them. Every property notifies on every assignment. Main thread.
class SystemMonitor : public QObject {
    Q_OBJECT

public:
    // Reads the kernel's files under `root`; "/" for this machine.
    explicit SystemMonitor(const QString& root = QStringLiteral("/"), QObject* parent = nullptr);

    // Mean processor load, 0…1; 0 until the second pass.
    double cpuUsage() const { return cpuUsage_; }
    // The busiest GPU's load, 0…1.
    double gpuUsage() const { return gpuUsage_; }
    // Memory in use and in total, in GiB, and their ratio 0…1.
    double ramUsage() const { return ramUsage_; }
    double ramTotal() const { return ramTotal_; }
    double ramPercentage() const { return ramPercentage_; }
    // Pictures the stage output showed during the last interval, and the source frames that
    // were due on it and never shown: during the last interval, and since start-up.
    int64_t fps() const { return fps_; }
    int64_t droppedFrames() const { return droppedFrames_; }
    int64_t totalDroppedFrames() const { return totalDroppedFrames_; }
    ThermalState thermalState() const { return thermalState_; }
    // °C; nothing without a plausible reading.
    std::optional<double> cpuTemperature() const { return cpuTemperature_; }

    // Samples once a second from now on; the first pass comes a second later. The frame counters
    // start afresh, so the first frame rate covers that second only. Nothing when already running.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return timer_.isActive(); }
    // One pass: processor, memory, GPU, frame counters, temperature and thermal state.
    void sampleAll();

Q_SIGNALS:
    void cpuUsageChanged();
    void gpuUsageChanged();
    void ramUsageChanged();
    void ramPercentageChanged();
    void fpsChanged();
    void droppedFramesChanged();
    void totalDroppedFramesChanged();
    void thermalStateChanged();
    void cpuTemperatureChanged();

private:
    void sampleCpu();
    void sampleRam();
    void sampleGpu();
    void sampleFrames();
    void sampleTemperature();

    SystemReadings readings_;
    CpuLoad cpuLoad_;
    QTimer timer_;
    double cpuUsage_ = 0;
    double gpuUsage_ = 0;
    double ramUsage_ = 0;
    double ramTotal_ = 0;
    double ramPercentage_ = 0;
    int64_t fps_ = 0;
    int64_t droppedFrames_ = 0;
    int64_t totalDroppedFrames_ = 0;
    ThermalState thermalState_ = ThermalState::nominal;
    std::optional<double> cpuTemperature_;
};
