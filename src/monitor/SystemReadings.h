#pragma once

#include "monitor/CpuLoad.h"
#include "monitor/ThermalState.h"

#include <QString>

#include <optional>
#include <vector>

// Reads the machine's figures from the kernel's files under a root folder ("/" for this
// machine, a fixture tree in tests): processor ticks from proc/stat, memory from proc/meminfo,
// GPU load from the drm devices, the CPU temperature from hwmon or the thermal zones, and the
// thermal state from the thermal zones' trip points. A file that is missing or unreadable gives
// no value; nothing is reported.
class SystemReadings {
public:
    struct Memory {
        double usedGiB = 0;
        double totalGiB = 0;
    };

    explicit SystemReadings(QString root);

    // One entry per processor ("cpuN" lines); nothing when the file cannot be read.
    std::optional<std::vector<CpuTicks>> cpuTicks() const;
    // In use = MemTotal − MemAvailable; nothing when either is missing.
    std::optional<Memory> memory() const;
    // The highest load any GPU reports, as a fraction; 0 when none reports.
    double gpuLoad() const;
    // The CPU's temperature in °C when a sensor gives one within 0 < t < 120.
    std::optional<double> cpuTemperature() const;
    // The worst state over the thermal zones: at or above a critical trip point critical, a hot
    // one serious, a passive one fair; nominal without trip points.
    ThermalState thermalState() const;

private:
    QString path(const QString& relative) const;
    QStringList entries(const QString& folder, const QString& pattern) const;

    QString root_;
};
