/*
 * Holds the one process-wide set of run log limits, which setCurrent() replaces whole.
 */
#include "core/RunLogLimits.h"

namespace {

RunLogLimits& shared()
{
    static RunLogLimits limits;
    return limits;
}

} // namespace

const RunLogLimits& RunLogLimits::current()
{
    return shared();
}

void RunLogLimits::setCurrent(RunLogLimits limits)
{
    shared() = limits;
}
