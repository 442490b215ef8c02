/*
 * Makes threads take turns through one process-wide flag, guarded by a mutex.
 */
#include "sources/TrialFrameTurn.h"

std::mutex TrialFrameTurn::mutex_;
std::condition_variable TrialFrameTurn::changed_;
bool TrialFrameTurn::isTaken_ = false;
int TrialFrameTurn::songsWaiting_ = 0;

TrialFrameTurn::TrialFrameTurn(ISFShaderCompiler::Purpose purpose) {
    const bool isSong = purpose == ISFShaderCompiler::Purpose::playing;
    std::unique_lock lock(mutex_);
    if (isSong)
        ++songsWaiting_;
    changed_.wait(lock, [isSong] { return !isTaken_ && (isSong || songsWaiting_ == 0); });
    if (isSong)
        --songsWaiting_;
    isTaken_ = true;
}

TrialFrameTurn::~TrialFrameTurn() {
    {
        std::lock_guard lock(mutex_);
        isTaken_ = false;
    }
    // Wakes all waiters: a single wake-up could reach a library thread that must keep waiting
    // while a song sleeps on.
    changed_.notify_all();
}
