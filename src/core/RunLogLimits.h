#pragma once

#include <QtGlobal>

#include <chrono>

// How much the run logs keep, and how often their lines reach the disk.
struct RunLogLimits
{
    // The newest files kept, the one of the run under way included.
    int keptFiles = 10;
    // A file's most bytes: beyond them its oldest lines go.
    qint64 maxBytes = 10'000'000;
    // What a launcher killed mid-run loses at most.
    std::chrono::milliseconds flushEvery { 500 };

    // What every run log follows from its start. The shipped program keeps the values above; tests lower them.
    static const RunLogLimits& current();
    static void setCurrent(RunLogLimits limits);
};
