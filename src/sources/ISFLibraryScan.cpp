#include "sources/ISFLibraryScan.h"

#include "platform/GpuWorkPool.h"
#include "platform/MainThread.h"

#include <QThreadPool>

#include <atomic>
#include <mutex>

struct ISFLibraryScan::State {
    State(ISFProgramCache programCache, Done whenDone)
        : cache(std::move(programCache)), done(std::move(whenDone)) {}

    const ISFProgramCache cache;
    const Done done;
    std::atomic<bool> isCancelled{false};
    std::mutex mutex;
    // One slot per file, filled as the files are done.
    std::vector<ISFShaderCompiler::Result> results;
    std::atomic<qsizetype> remaining{0};
};

// The last file done hands the results over.
void ISFLibraryScan::complete(const std::shared_ptr<State>& state, qsizetype index,
                              ISFShaderCompiler::Result result) {
    {
        std::lock_guard lock(state->mutex);
        state->results[size_t(index)] = std::move(result);
    }
    if (state->remaining.fetch_sub(1) == 1)
        handOver(state);
}

void ISFLibraryScan::handOver(const std::shared_ptr<State>& state) {
    runOnMainThread([state] {
        if (state->isCancelled)
            return;
        QList<ISFShaderCompiler::Result> results;
        results.reserve(qsizetype(state->results.size()));
        for (ISFShaderCompiler::Result& result : state->results)
            results << std::move(result);
        state->done(std::move(results));
    });
}

std::shared_ptr<ISFLibraryScan> ISFLibraryScan::start(const QStringList& ids,
                                                      const QStringList& paths,
                                                      const ISFProgramCache& cache,
                                                      QThreadPool& preparation, GpuWorkPool& gpu,
                                                      Done done) {
    auto state = std::make_shared<State>(cache, std::move(done));
    state->results.resize(size_t(ids.size()));
    state->remaining = ids.size();
    if (ids.isEmpty())
        handOver(state);
    for (qsizetype index = 0; index < ids.size(); ++index) {
        preparation.start([state, &gpu, index, id = ids[index], path = paths[index]] {
            if (state->isCancelled)
                return;
            ISFShaderCompiler::Prepared prepared = ISFShaderCompiler::prepare(path, id);
            if (prepared.result.info.compilationError) {
                complete(state, index, std::move(prepared.result));
                return;
            }
            gpu.post([state, index,
                      prepared = std::move(prepared)](QOpenGLFunctions_4_3_Core* gl) mutable {
                if (state->isCancelled)
                    return;
                complete(state, index,
                         ISFShaderCompiler::finish(gl, std::move(prepared), state->cache,
                                                   ISFShaderCompiler::Purpose::listing));
            });
        });
    }
    return std::shared_ptr<ISFLibraryScan>(new ISFLibraryScan(std::move(state)));
}

void ISFLibraryScan::cancel() {
    state_->isCancelled = true;
}
