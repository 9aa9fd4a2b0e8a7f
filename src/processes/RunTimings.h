#pragma once

#include <chrono>

// The times a run of the engine is judged by: how long a game must run to count as open, and how long a stopped
// engine is given before a second Stop offers to force the game to stop, and before a cancelled import is killed.
struct RunTimings
{
    std::chrono::milliseconds stayedOpenAfter { 10000 };
    std::chrono::milliseconds forceOfferAfter { 5000 };
    std::chrono::milliseconds importKillAfter { 10000 };

    // What every run follows. The shipped program keeps the values above; tests shorten them.
    static const RunTimings& current();
    static void setCurrent(RunTimings timings);
};
