#pragma once

#include "platform/MainThread.h"

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// The cancel switch of one piece of background work, shared by its owner and the work.
class CancelToken {
public:
    void cancel() const { flag_->store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return flag_->load(std::memory_order_relaxed); }
    const std::atomic<bool>& flag() const { return *flag_; }
    // The same work: copies of one token.
    bool isSameAs(const CancelToken& other) const { return flag_ == other.flag_; }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

// Runs `work` on a thread of the shared pool and hands its result to `deliver` on the main
// thread, in a later turn of its event loop. `deliver` always runs, also after a cancel, so that
// it can release what the work held; it is told whether the work was cancelled by then. The work
// looks at the token's flag as often as it can afford.
template <class Result>
void runInBackground(CancelToken token,
                     std::function<Result(const std::atomic<bool>& cancelled)> work,
                     std::function<void(Result result, bool isCancelled)> deliver) {
    QThreadPool::globalInstance()->start(
        [token, work = std::move(work), deliver = std::move(deliver)]() mutable {
            Result result = work(token.flag());
            runOnMainThread(
                [token, result = std::move(result), deliver = std::move(deliver)]() mutable {
                    deliver(std::move(result), token.isCancelled());
                });
        });
}

// The same with a token of its own, which it returns.
template <class Result>
CancelToken runInBackground(std::function<Result(const std::atomic<bool>& cancelled)> work,
                            std::function<void(Result result, bool isCancelled)> deliver) {
    CancelToken token;
    runInBackground<Result>(token, std::move(work), std::move(deliver));
    return token;
}
