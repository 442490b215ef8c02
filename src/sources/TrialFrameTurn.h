#pragma once

#include "sources/ISFShaderCompiler.h"

#include <condition_variable>
#include <mutex>

// The software driver draws the work of all the process's contexts one batch after another, in
// the order it was sent. A trial frame timed from its sending would count the trial frames that
// other compiling threads sent ahead of it, and a good shader could be refused because the queue
// was long. Held while a trial frame is sent and waited for, the turn lets one trial frame into
// the driver at a time; a song's compile takes it before the library's, so that a song never
// waits behind the scan.
//
// Any thread; the turn is held from construction to destruction.
class TrialFrameTurn {
public:
    explicit TrialFrameTurn(ISFShaderCompiler::Purpose purpose);
    ~TrialFrameTurn();

    TrialFrameTurn(const TrialFrameTurn&) = delete;
    TrialFrameTurn& operator=(const TrialFrameTurn&) = delete;

private:
    static std::mutex mutex_;
    static std::condition_variable changed_;
    static bool isTaken_;
    static int songsWaiting_;
};
