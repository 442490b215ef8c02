// Settings are read on hot paths (every trigger reads a few): a typed read and a set.
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_UserDefaultsTypedRead(benchmark::State& state) {
    QTemporaryDir dir;
    UserDefaults store(dir.filePath("defaults.json"));
    for (int i = 0; i < 100; ++i)
        store.setDouble(QStringLiteral("key%1").arg(i), i);
    const QString key = QStringLiteral("key50");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.doubleValue(key));
}
BENCHMARK(BM_UserDefaultsTypedRead);

static void BM_UserDefaultsSet(benchmark::State& state) {
    QTemporaryDir dir;
    UserDefaults store(dir.filePath("defaults.json"));
    const QString key = QStringLiteral("crossfadeDuration");
    double value = 0;
    for (auto _ : state)
        store.setDouble(key, value += 0.5);
}
BENCHMARK(BM_UserDefaultsSet);
