/*
 * Compiles a list of shader files on several threads and gathers one result per file. start()
 * launches the readers, which claim indices from a shared counter, prepare each file and post its
 * compilation to the GPU pool. complete() stores each result in its slot and counts down, and the
 * call that reaches zero triggers handOver() to the main thread. Threads, GPU jobs and the final
 * callback share ownership of the State, so work still queued stays valid after the scan object is
 * gone.
 */
#include "sources/ISFLibraryScan.h"

#include "platform/GpuWorkPool.h"
#include "platform/MainThread.h"

#include <QThread>

#include <atomic>
#include <mutex>

struct ISFLibraryScan::State {
    State(const QStringList& fileIds, const QStringList& filePaths, ISFProgramCache programCache,
          Done whenDone)
        : ids(fileIds), paths(filePaths), cache(std::move(programCache)), done(std::move(whenDone)),
          results(size_t(fileIds.size())), remaining(fileIds.size()) {}

    const QStringList ids;
    const QStringList paths;
    const ISFProgramCache cache;
    const Done done;
    std::atomic<bool> isCancelled{false};
    // The next file a reading thread takes.
    std::atomic<qsizetype> nextToRead{0};
    // Guards the writes to results. handOver() reads them without it, since by then the countdown
    // shows that every write is done.
    std::mutex mutex;
    // One slot per file, filled as the files are done.
    std::vector<ISFShaderCompiler::Result> results;
    std::atomic<qsizetype> remaining;
};

std::unique_ptr<ISFLibraryScan> ISFLibraryScan::start(const QStringList& ids,
                                                      const QStringList& paths,
                                                      const ISFProgramCache& cache,
                                                      GpuWorkPool& gpu, Done done) {
    auto state = std::make_shared<State>(ids, paths, cache, std::move(done));
    std::unique_ptr<ISFLibraryScan> scan(new ISFLibraryScan(state));
    // No file means no complete() call, so the empty result has to be handed over here.
    if (ids.isEmpty())
        handOver(state);
    const qsizetype readers = std::min<qsizetype>(QThread::idealThreadCount(), ids.size());
    for (qsizetype reader = 0; reader < readers; ++reader)
        scan->readers_.emplace_back([state, &gpu] { read(state, gpu); });
    return scan;
}

// A std::thread that is still joinable ends the process when destroyed, so each one is joined;
// cancelling first keeps that wait to the files being read now. GPU jobs already posted are not
// waited for.
ISFLibraryScan::~ISFLibraryScan() {
    cancel();
    for (std::thread& reader : readers_)
        reader.join();
}

void ISFLibraryScan::cancel() {
    state_->isCancelled = true;
}

// A reading thread: takes file after file; each one read goes to the GPU threads at once, or is
// done when it failed already.
void ISFLibraryScan::read(const std::shared_ptr<State>& state, GpuWorkPool& gpu) {
    // The atomic increment gives each index to exactly one thread.
    for (qsizetype index = state->nextToRead++; index < state->ids.size() && !state->isCancelled;
         index = state->nextToRead++) {
        ISFShaderCompiler::Prepared prepared =
            ISFShaderCompiler::prepare(state->paths[index], state->ids[index]);
        if (prepared.result.info.compilationError) {
            complete(state, index, std::move(prepared.result));
            continue;
        }
        gpu.post(
            [state, index, prepared = std::move(prepared)](QOpenGLFunctions_4_3_Core* gl) mutable {
                // Leaving without complete() keeps the countdown above zero, so a scan cut short
                // here never hands over.
                if (state->isCancelled)
                    return;
                complete(state, index,
                         ISFShaderCompiler::finish(gl, std::move(prepared), state->cache,
                                                   ISFShaderCompiler::Purpose::listing));
            });
    }
}

// The last file done hands the results over.
void ISFLibraryScan::complete(const std::shared_ptr<State>& state, qsizetype index,
                              ISFShaderCompiler::Result result) {
    {
        std::lock_guard lock(state->mutex);
        state->results[size_t(index)] = std::move(result);
    }
    // fetch_sub returns the value before the subtraction: with three files the calls see 3, 2 and
    // 1, and the one that sees 1 is the last.
    if (state->remaining.fetch_sub(1) == 1)
        handOver(state);
}

void ISFLibraryScan::handOver(const std::shared_ptr<State>& state) {
    runOnMainThread([state] {
        // cancel() runs on this same thread, so once it has returned, done is not called any more.
        if (state->isCancelled)
            return;
        QList<ISFShaderCompiler::Result> results;
        results.reserve(qsizetype(state->results.size()));
        for (ISFShaderCompiler::Result& result : state->results)
            results << std::move(result);
        state->done(std::move(results));
    });
}
