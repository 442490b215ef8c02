#pragma once

#include "sources/ISFProgramCache.h"
#include "sources/ISFShaderCompiler.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class GpuWorkPool;

// One scan of the ISF library with metadata. Each file is read, parsed and translated on one of
// the scan's reading threads, then compiled with its trial frame on the GPU pool as soon as it
// is ready; the GPU threads never wait for the reading. Once every file has its result, the
// results come back in one piece, in the order of the files, on the main thread; without the
// programs the cache holds, which are loaded again when a song plays them. A cancelled scan
// starts no more of its files (what is under way finishes) and reports nothing.
//
// Started, cancelled and destroyed on the main thread.
class ISFLibraryScan {
public:
    using Done = std::function<void(QList<ISFShaderCompiler::Result>)>;

    // The files are listed under their ids (file names) and read from their paths. The GPU pool
    // must outlive the scan and the work it is given.
    static std::unique_ptr<ISFLibraryScan> start(const QStringList& ids, const QStringList& paths,
                                                 const ISFProgramCache& cache, GpuWorkPool& gpu,
                                                 Done done);
    // Cancels the scan and waits for its reading threads, which finish the file they read.
    ~ISFLibraryScan();
    ISFLibraryScan(const ISFLibraryScan&) = delete;
    ISFLibraryScan& operator=(const ISFLibraryScan&) = delete;

    void cancel();

private:
    struct State;
    explicit ISFLibraryScan(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static void read(const std::shared_ptr<State>& state, GpuWorkPool& gpu);
    static void complete(const std::shared_ptr<State>& state, qsizetype index,
                         ISFShaderCompiler::Result result);
    static void handOver(const std::shared_ptr<State>& state);

    const std::shared_ptr<State> state_;
    std::vector<std::thread> readers_;
};
