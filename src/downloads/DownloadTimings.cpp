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

QString DownloadTimings::inSeconds(std::chrono::milliseconds duration)
{
    return QString::number(static_cast<double>(duration.count()) / 1000) + QStringLiteral(" s");
}
