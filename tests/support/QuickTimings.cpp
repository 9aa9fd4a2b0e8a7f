/*
 * Gives the shortened timings and builds the expected retry text from the same waits, so both
 * change together.
 */
#include "QuickTimings.h"

using namespace std::chrono_literals;

namespace QuickTimings {

DownloadTimings timings()
{
    return { .stallTimeout = 400ms, .retryWaits = { 100ms, 200ms, 300ms } };
}

RunTimings runTimings()
{
    return { .stayedOpenAfter = 2000ms };
}

QString notice(const QString& reason, int attempt)
{
    // Attempts count from 1 to 3: attempt 2 takes the wait of 200 ms and reads "0.2 s".
    const double wait = static_cast<double>(timings().retryWaits.at(attempt - 1).count()) / 1000;
    return QString("%1; trying again in %2 s (attempt %3 of 4)").arg(reason, QString::number(wait)).arg(attempt);
}

} // namespace QuickTimings
