/*
 * Keeps one process-wide set of timings; a reference from `current` sees later replacements.
 */
#include "processes/RunTimings.h"

namespace {

RunTimings& shared()
{
    static RunTimings timings;
    return timings;
}

} // namespace

const RunTimings& RunTimings::current()
{
    return shared();
}

void RunTimings::setCurrent(RunTimings timings)
{
    shared() = timings;
}
