/*
 * Turns small text files below a root folder into typed figures. The public methods find files
 * with entries(), which yields names relative to the root, resolve them with path(), and parse the
 * text with the helpers above them. A failure travels up as an empty optional, so a missing sensor
 * is skipped and the search goes on to the next. Nothing is cached apart from the root, so each
 * call reads the files again.
 */
#include "monitor/SystemReadings.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr double bytesPerGiB = 1024.0 * 1024.0 * 1024.0;
constexpr double millidegreesPerDegree = 1000.0;
// Readings outside this open range come from absent or broken sensors.
constexpr double lowestTemperature = 0, highestTemperature = 120;

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The text is trimmed first because these files end in a newline; text that is not a number gives
// nothing, just like a file that cannot be opened.
std::optional<double> readNumber(const QString& path) {
    const auto text = readFile(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The input is in thousandths of a degree: 45000 becomes 45 °C. Both bounds are excluded, so a
// sensor stuck at exactly 0 gives nothing.
std::optional<double> plausibleTemperature(std::optional<double> millidegrees) {
    if (!millidegrees)
        return std::nullopt;
    const double celsius = *millidegrees / millidegreesPerDegree;
    if (celsius > lowestTemperature && celsius < highestTemperature)
        return celsius;
    return std::nullopt;
}

// The kilobytes of one "Name:  1234 kB" line of meminfo.
std::optional<double> meminfoKilobytes(const QByteArray& text, const QByteArray& name) {
    for (const QByteArray& line : text.split('\n')) {
        // The colon is part of the match, so a name that is merely the beginning of a longer one
        // does not match.
        if (!line.startsWith(name + ':'))
            continue;
        bool ok = false;
        // For "MemTotal:  16384 kB" the part after the colon is trimmed to "16384 kB", and the
        // first word gives 16384.
        const double value = line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

// Expects the type already trimmed. Types not listed here, such as "active", count as nominal, so
// reaching them does not raise the state.
ThermalState tripState(const QByteArray& type) {
    if (type == "critical")
        return ThermalState::critical;
    if (type == "hot")
        return ThermalState::serious;
    if (type == "passive")
        return ThermalState::fair;
    return ThermalState::nominal;
}

} // namespace

SystemReadings::SystemReadings(QString root) : root_(std::move(root)) {}

QString SystemReadings::path(const QString& relative) const {
    return root_ + QLatin1Char('/') + relative;
}

// The folder is put back in front of each name but the root is not, so a result can go to path()
// or serve as the folder of another entries() call. A folder that does not exist gives an empty
// list.
QStringList SystemReadings::entries(const QString& folder, const QString& pattern) const {
    QStringList names = QDir(path(folder)).entryList({pattern}, QDir::AllEntries | QDir::System);
    for (QString& name : names)
        name = folder + QLatin1Char('/') + name;
    return names;
}

std::optional<std::vector<CpuTicks>> SystemReadings::cpuTicks() const {
    const auto text = readFile(path(QStringLiteral("proc/stat")));
    if (!text)
        return std::nullopt;
    std::vector<CpuTicks> ticks;
    for (const QByteArray& line : text->split('\n')) {
        // "cpu" alone is the sum over all processors; "cpuN" are the processors.
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) == ' ')
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // user nice system idle iowait irq softirq steal: idle and iowait are idle time.
        uint64_t counters[8] = {};
        // Field 0 is the "cpuN" label, so counter i sits in field i + 1. Columns missing from a
        // shorter line stay 0, and those after steal are left out because the kernel already
        // counts guest time in user and nice.
        for (int i = 0; i < 8 && i + 1 < fields.size(); ++i)
            counters[i] = fields[i + 1].toULongLong();
        // "cpu0 100 0 50 800 50 0 0 0" gives busy 150 and idle 850.
        ticks.push_back(
            {counters[0] + counters[1] + counters[2] + counters[5] + counters[6] + counters[7],
             counters[3] + counters[4]});
    }
    return ticks;
}

std::optional<SystemReadings::Memory> SystemReadings::memory() const {
    const auto text = readFile(path(QStringLiteral("proc/meminfo")));
    if (!text)
        return std::nullopt;
    const auto total = meminfoKilobytes(*text, "MemTotal");
    const auto available = meminfoKilobytes(*text, "MemAvailable");
    if (!total || !available)
        return std::nullopt;
    // The kernel's kB are units of 1024 bytes: 16777216 kB comes out as 16 GiB.
    return Memory{(*total - *available) * 1024 / bytesPerGiB, *total * 1024 / bytesPerGiB};
}

double SystemReadings::gpuLoad() const {
    double best = 0;
    for (const QString& card : entries(QStringLiteral("sys/class/drm"), QStringLiteral("card*"))) {
        // The pattern also matches entries without this file, such as connectors; they are
        // skipped. Loads of 37 and 80 percent give 0.8.
        if (const auto percent =
                readNumber(path(card + QStringLiteral("/device/gpu_busy_percent"))))
            best = std::max(best, *percent / 100.0);
    }
    return best;
}

// Known processor chips under hwmon are tried first, and the package thermal zone is only the
// fallback. The first plausible value wins; there is no averaging or maximum over sensors.
std::optional<double> SystemReadings::cpuTemperature() const {
    static const QByteArrayList cpuSensors = {"coretemp", "k10temp", "zenpower", "cpu_thermal"};
    for (const QString& monitor :
         entries(QStringLiteral("sys/class/hwmon"), QStringLiteral("hwmon*"))) {
        const auto name = readFile(path(monitor + QStringLiteral("/name")));
        if (!name || !cpuSensors.contains(name->trimmed()))
            continue;
        for (const QString& input : entries(monitor, QStringLiteral("temp*_input"))) {
            if (const auto celsius = plausibleTemperature(readNumber(path(input))))
                return celsius;
        }
    }
    for (const QString& zone :
         entries(QStringLiteral("sys/class/thermal"), QStringLiteral("thermal_zone*"))) {
        const auto type = readFile(path(zone + QStringLiteral("/type")));
        if (type && type->trimmed() == "x86_pkg_temp") {
            if (const auto celsius = plausibleTemperature(readNumber(path(zone + "/temp"))))
                return celsius;
        }
    }
    return std::nullopt;
}

// Temperature and limits are compared as raw thousandths of a degree. A zone at 96000 with a
// passive trip at 95000 and a critical one at 105000 gives fair.
ThermalState SystemReadings::thermalState() const {
    ThermalState worst = ThermalState::nominal;
    for (const QString& zone :
         entries(QStringLiteral("sys/class/thermal"), QStringLiteral("thermal_zone*"))) {
        const auto temperature = readNumber(path(zone + QStringLiteral("/temp")));
        if (!temperature)
            continue;
        for (const QString& trip : entries(zone, QStringLiteral("trip_point_*_type"))) {
            const auto type = readFile(path(trip));
            QString limitFile = trip;
            // Each trip point is a pair of files: trip_point_0_type goes with trip_point_0_temp.
            limitFile.replace(QStringLiteral("_type"), QStringLiteral("_temp"));
            const auto limit = readNumber(path(limitFile));
            // A limit of 0 or below is ignored; otherwise any normal temperature would count as
            // having reached it. std::max relies on ThermalState being declared from mildest to
            // worst.
            if (type && limit && *limit > 0 && *temperature >= *limit)
                worst = std::max(worst, tripState(type->trimmed()));
        }
    }
    return worst;
}
