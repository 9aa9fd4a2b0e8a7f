/*
 * Holds a single set for the whole process, built from its defaults on first use.
 */
#include "processes/StopTimings.h"

namespace {

StopTimings& shared()
{
    static StopTimings timings;
    return timings;
}

} // namespace

const StopTimings& StopTimings::current()
{
    return shared();
}

void StopTimings::setCurrent(StopTimings timings)
{
    shared() = timings;
}
