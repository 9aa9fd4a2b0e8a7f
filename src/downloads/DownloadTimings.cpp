/*
 * Keeps one process-wide set of timings, created on first use, and words durations in seconds.
 */
#include "downloads/DownloadTimings.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

DownloadTimings& shared()
{
    static DownloadTimings timings;
    return timings;
}

} // namespace

const DownloadTimings& DownloadTimings::current()
{
    // A reference, so a later setCurrent() changes what its holder reads.
    return shared();
}

void DownloadTimings::setCurrent(DownloadTimings timings)
{
    shared() = std::move(timings);
}

QString DownloadTimings::inSeconds(std::chrono::milliseconds duration)
{
    return QCoreApplication::translate("DownloadTimings", "%1 s")
        .arg(QLocale().toString(static_cast<double>(duration.count()) / 1000));
}
