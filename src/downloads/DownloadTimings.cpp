#include "downloads/DownloadTimings.h"

namespace {

DownloadTimings& shared()
{
    static DownloadTimings timings;
    return timings;
}

} // namespace

const DownloadTimings& DownloadTimings::current()
{
    return shared();
}

void DownloadTimings::setCurrent(DownloadTimings timings)
{
    shared() = std::move(timings);
}
