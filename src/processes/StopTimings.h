#pragma once

#include <chrono>

// How long a stopped engine is given: before a second Stop offers to force the game to stop, and before a cancelled
// import is killed.
struct StopTimings
{
    std::chrono::milliseconds forceOfferAfter { 5000 };
    std::chrono::milliseconds importKillAfter { 10000 };

    // What every run follows. The shipped program keeps the values above; tests shorten them.
    static const StopTimings& current();
    static void setCurrent(StopTimings timings);
};
