#pragma once

#include <QDir>
#include <QFile>
#include <QMap>

// Where the threads of this process spent their time, summed by the thread's name with its
// trailing digits left off ("llvmpipe-3" counts as "llvmpipe-"): seconds on a processor, and
// seconds ready to run but waiting for one (the kernel's schedstat). Who takes the processor
// while a benchmark runs, and who waits for it. Threads that ended are no longer counted.
struct ThreadTime {
    double running = 0;
    double waitingForProcessor = 0;
};

inline QMap<QString, ThreadTime> threadTimesByName() {
    QMap<QString, ThreadTime> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        QString name = QString::fromUtf8(comm.readAll()).trimmed();
        while (!name.isEmpty() && name.back().isDigit())
            name.chop(1);
        // Nanoseconds on a processor, nanoseconds waiting on a run queue, time slices.
        const QList<QByteArray> fields = schedstat.readAll().trimmed().split(' ');
        if (fields.size() < 2)
            continue;
        ThreadTime& time = times[name];
        time.running += fields[0].toDouble() / 1e9;
        time.waitingForProcessor += fields[1].toDouble() / 1e9;
    }
    return times;
}

// What each name spent between two readings.
inline QMap<QString, ThreadTime> threadTimesSince(const QMap<QString, ThreadTime>& before) {
    QMap<QString, ThreadTime> spent = threadTimesByName();
    for (auto it = spent.begin(); it != spent.end(); ++it) {
        it->running -= before.value(it.key()).running;
        it->waitingForProcessor -= before.value(it.key()).waitingForProcessor;
    }
    return spent;
}
