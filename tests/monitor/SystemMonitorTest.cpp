/*
 * Tests the system monitor from the bottom up: the load computed from processor ticks, the
 * readings parsed from kernel files, and the monitor that publishes both along with the frame
 * counts. Kernel files are written into a temporary folder whose path is passed as the root, so a
 * test can change a reading between two samples. The frame counts live in the shared RenderStats,
 * which outlasts each monitor; starting a monitor sets them back to 0. Most passes are run
 * directly with sampleAll(), and the last test waits for the timer.
 */
#include "monitor/SystemMonitor.h"
#include "monitor/CpuLoad.h"
#include "monitor/SystemReadings.h"
#include "render/RenderStats.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A tree of the kernel's files in a temporary folder.
class FixtureTree {
public:
    // Creates the folders on the way and replaces earlier text, so writing the same path again
    // acts as the kernel's next reading. A failed ASSERT leaves this function only, not the test
    // that called it.
    void write(const QString& relative, const QByteArray& text) {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The summary line "cpu" holds figures that do not match the processors, so a load taken from it
// would come out wrong.
QByteArray statText(uint64_t busy0, uint64_t idle0, uint64_t busy1, uint64_t idle1) {
    // user nice system idle iowait irq softirq steal: all busy time as user, idle as idle.
    return QStringLiteral("cpu  1 2 3 4 5 6 7 8 0 0\n"
                          "cpu0 %1 0 0 %2 0 0 0 0 0 0\n"
                          "cpu1 %3 0 0 %4 0 0 0 0 0 0\n"
                          "intr 12345\n")
        .arg(busy0)
        .arg(idle0)
        .arg(busy1)
        .arg(idle1)
        .toLatin1();
}

constexpr uint64_t maxTicks = std::numeric_limits<uint64_t>::max();

} // namespace

// A processor's load is its busy ticks gained over all ticks gained, and the result is the mean
// over the processors of the second sample.
TEST(SystemMonitorTest, ProcessorLoadComesFromTwoSamples) {
    struct Case {
        const char* name;
        std::vector<CpuTicks> first, second;
        double load;
    };
    // In the wrapped case busy goes from maxTicks - 9 to 10, which is 20 ticks in unsigned
    // arithmetic, against 20 idle: 0.5, halved by the still second processor. In the last case the
    // new processor has no earlier sample, so it adds no load but still divides: (1.0 + 0) / 2.
    const Case cases[] = {
        {"half and quarter", {{100, 100}, {100, 100}}, {{150, 150}, {125, 175}}, (0.5 + 0.25) / 2},
        {"still processor counts", {{100, 100}, {100, 100}}, {{200, 100}, {100, 100}}, 0.5},
        {"wrapped counter", {{maxTicks - 9, 0}, {0, 0}}, {{10, 20}, {0, 0}}, 0.5 / 2},
        {"new processor divides", {{0, 0}}, {{10, 0}, {5, 5}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpuLoad load;
        // A first sample has nothing to be compared with, so it gives no load rather than 0.
        EXPECT_FALSE(load.update(c.first).has_value());
        const auto second = load.update(c.second);
        ASSERT_TRUE(second.has_value());
        EXPECT_DOUBLE_EQ(*second, c.load);
    }
}

TEST(SystemMonitorTest, ReadsProcessorTicksFromProcStat) {
    FixtureTree tree;
    // The second processor's line stops after four columns; the absent ones count as 0.
    tree.write("proc/stat", "cpu  9 9 9 9 9 9 9 9\ncpu0 1 2 3 4 5 6 7 8 9 10\ncpu1 10 0 0 20\n");
    const auto ticks = SystemReadings(tree.root()).cpuTicks();
    ASSERT_TRUE(ticks.has_value());
    ASSERT_EQ(ticks->size(), 2u);
    // Busy is user, nice, system, irq, softirq and steal; idle is idle and iowait. The last two
    // columns, 9 and 10, are guest times, which the kernel already includes in user and nice, so
    // adding them would count them twice.
    EXPECT_EQ((*ticks)[0].busy, 1u + 2 + 3 + 6 + 7 + 8);
    EXPECT_EQ((*ticks)[0].idle, 4u + 5);
    EXPECT_EQ((*ticks)[1].busy, 10u);
    EXPECT_EQ((*ticks)[1].idle, 20u);
    EXPECT_FALSE(SystemReadings(tree.root() + "/nowhere").cpuTicks().has_value());
}

TEST(SystemMonitorTest, ReadsMemoryAndGpuLoad) {
    FixtureTree tree;
    tree.write("proc/meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n"
                               "MemAvailable:    8388608 kB\n");
    SystemReadings readings(tree.root());
    const auto memory = readings.memory();
    ASSERT_TRUE(memory.has_value());
    // 16777216 kB / 1024 / 1024 is 16 GiB. Used is the total less MemAvailable, 16 - 8; MemFree
    // plays no part.
    EXPECT_DOUBLE_EQ(memory->totalGiB, 16.0);
    EXPECT_DOUBLE_EQ(memory->usedGiB, 8.0);
    EXPECT_DOUBLE_EQ(readings.gpuLoad(), 0.0) << "no drm entry";

    // The result is the larger figure, 55 % as 0.55, not the mean of both cards. The connector's
    // folder has no load file and must not disturb the reading.
    tree.write("sys/class/drm/card0/device/gpu_busy_percent", "30\n");
    tree.write("sys/class/drm/card1/device/gpu_busy_percent", "55\n");
    tree.write("sys/class/drm/card1-DP-1/status", "connected\n");
    EXPECT_DOUBLE_EQ(readings.gpuLoad(), 0.55);

    // Without MemAvailable the used amount cannot be worked out, so the whole reading is empty,
    // total included.
    tree.write("proc/meminfo", "MemTotal:       16777216 kB\n");
    EXPECT_FALSE(readings.memory().has_value()) << "MemAvailable missing";
}

// Sensor files hold thousandths of a degree: 47600 is 47.6. A value counts only above 0 and below
// 120 degrees, and a rejected one passes the search on to the next input, as with temp1 and temp2
// of k10temp.
TEST(SystemMonitorTest, TemperatureTakesTheFirstPlausibleCpuSensor) {
    struct Case {
        const char* name;
        QList<std::pair<const char*, QByteArray>> files;
        std::optional<double> celsius;
    };
    const Case cases[] = {
        {"no sensors", {}, std::nullopt},
        {"coretemp",
         {{"sys/class/hwmon/hwmon0/name", "coretemp\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "47600\n"}},
         47.6},
        {"other sensors are ignored",
         {{"sys/class/hwmon/hwmon0/name", "nvme\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "40000\n"}},
         std::nullopt},
        {"zero is rejected",
         {{"sys/class/hwmon/hwmon0/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "0\n"},
          {"sys/class/hwmon/hwmon0/temp2_input", "51000\n"}},
         51.0},
        {"120 is rejected",
         {{"sys/class/hwmon/hwmon0/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "120000\n"}},
         std::nullopt},
        {"just under 120",
         {{"sys/class/hwmon/hwmon0/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "119999\n"}},
         119.999},
        {"package zone",
         {{"sys/class/thermal/thermal_zone3/type", "x86_pkg_temp\n"},
          {"sys/class/thermal/thermal_zone3/temp", "62000\n"}},
         62.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps one case's sensors from being found by the next.
        FixtureTree tree;
        for (const auto& [file, text] : c.files)
            tree.write(QString::fromLatin1(file), text);
        EXPECT_EQ(SystemReadings(tree.root()).cpuTemperature(), c.celsius);
    }
}

TEST(SystemMonitorTest, ThermalStateFollowsTheTripPointsPassed) {
    struct Case {
        const char* temperature;
        ThermalState state;
    };
    // Three of the temperatures equal a trip point exactly, which shows that reaching a point is
    // enough: 95000 at the hot point of 95000 is serious.
    const Case cases[] = {
        {"60000", ThermalState::nominal},
        {"80000", ThermalState::fair},
        {"95000", ThermalState::serious},
        {"105000", ThermalState::critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        FixtureTree tree;
        const QString zone = QStringLiteral("sys/class/thermal/thermal_zone0/");
        tree.write(zone + "temp", c.temperature);
        tree.write(zone + "trip_point_0_type", "passive\n");
        tree.write(zone + "trip_point_0_temp", "80000\n");
        tree.write(zone + "trip_point_1_type", "hot\n");
        tree.write(zone + "trip_point_1_temp", "95000\n");
        tree.write(zone + "trip_point_2_type", "critical\n");
        tree.write(zone + "trip_point_2_temp", "105000\n");
        // A cool zone without trip points does not lower the state.
        tree.write("sys/class/thermal/thermal_zone1/temp", "30000");
        EXPECT_EQ(SystemReadings(tree.root()).thermalState(), c.state);
    }
}

TEST(SystemMonitorTest, APassPublishesEverythingButTheFirstProcessorLoad) {
    FixtureTree tree;
    tree.write("proc/stat", statText(100, 100, 100, 100));
    tree.write("proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 4194304 kB\n");
    tree.write("sys/class/hwmon/hwmon1/name", "coretemp\n");
    tree.write("sys/class/hwmon/hwmon1/temp1_input", "47600\n");
    SystemMonitor monitor(tree.root());
    // The total is known from construction, before any pass has run.
    EXPECT_DOUBLE_EQ(monitor.ramTotal(), 16.0);
    QSignalSpy cpuSpy(&monitor, &SystemMonitor::cpuUsageChanged);

    monitor.startMonitoring(); // sets the frame counters back to 0
    RenderStats::shared().addFrame();
    RenderStats::shared().addFrame();
    RenderStats::shared().addDroppedFrames(1);
    monitor.sampleAll();
    // The first pass only stores the ticks to compare with, so the load stays at 0 and no signal
    // goes out.
    EXPECT_EQ(cpuSpy.count(), 0);
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.0);
    // Used is 16 - 4 = 12 GiB, and 12 / 16 gives 0.75.
    EXPECT_DOUBLE_EQ(monitor.ramUsage(), 12.0);
    EXPECT_DOUBLE_EQ(monitor.ramPercentage(), 0.75);
    EXPECT_DOUBLE_EQ(monitor.gpuUsage(), 0.0);
    // The frame rate is the number of frames since the last reset, not divided by the time passed;
    // this pass comes almost at once and still gives 2.
    EXPECT_EQ(monitor.fps(), 2);
    EXPECT_EQ(monitor.droppedFrames(), 1);
    EXPECT_EQ(monitor.totalDroppedFrames(), 1);
    EXPECT_EQ(monitor.cpuTemperature(), 47.6);
    EXPECT_EQ(monitor.thermalState(), ThermalState::nominal);

    // The first processor gains 100 busy ticks and no idle ones, the second 100 idle and no busy
    // ones: (1 + 0) / 2 = 0.5.
    tree.write("proc/stat", statText(200, 100, 100, 200));
    // 130 degrees is out of range, so the earlier 47.6 has to give way to no value instead of
    // lingering.
    tree.write("sys/class/hwmon/hwmon1/temp1_input", "130000\n");
    monitor.sampleAll();
    EXPECT_EQ(cpuSpy.count(), 1);
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    // The pass before took the frame counts and left them at 0, and no frame was added since.
    EXPECT_EQ(monitor.fps(), 0);
    EXPECT_EQ(monitor.droppedFrames(), 0) << "back to 0 in an interval without drops";
    EXPECT_EQ(monitor.totalDroppedFrames(), 1) << "the total never goes back";
    EXPECT_FALSE(monitor.cpuTemperature().has_value());
}

TEST(SystemMonitorTest, SamplesOnlyBetweenStartAndStop) {
    FixtureTree tree;
    SystemMonitor monitor(tree.root());
    EXPECT_FALSE(monitor.isMonitoring());
    // Added before the start, so that the reset in startMonitoring() has something to clear.
    RenderStats::shared().addFrame();
    monitor.startMonitoring();
    EXPECT_TRUE(monitor.isMonitoring());
    EXPECT_EQ(RenderStats::shared().frameCount(), 0) << "frames before the start are not counted";
    RenderStats::shared().addFrame();
    // A second start must not clear the counts again, or the frame just added would be lost.
    monitor.startMonitoring();
    EXPECT_EQ(RenderStats::shared().frameCount(), 1) << "starting again changes nothing";

    QSignalSpy fpsSpy(&monitor, &SystemMonitor::fpsChanged);
    // The wait runs the event loop the timer needs, with half a second to spare over the interval
    // of one second.
    EXPECT_TRUE(fpsSpy.wait(1500)) << "a pass a second after the start";
    EXPECT_EQ(monitor.fps(), 1);
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
    // A further pass would find no new frames and change the rate from 1 to 0, so silence for
    // longer than an interval shows that none ran.
    EXPECT_FALSE(fpsSpy.wait(1300));
}
