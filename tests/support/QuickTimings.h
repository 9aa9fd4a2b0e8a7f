#pragma once

#include "downloads/DownloadTimings.h"
#include "processes/RunTimings.h"

#include <QString>

// Timings short enough that no test waits long.
namespace QuickTimings {

// Each retry wait is still longer than the time in which the test server takes a request for Qt's own repeat (see
// HttpTestServer).
DownloadTimings timings();
// Run timings under which a game counts as open after two seconds instead of ten, still long after a stand-in that
// fails at its start has ended.
RunTimings runTimings();
// The notice of the given retry under these timings, as a downloader tells it.
QString notice(const QString& reason, int attempt);

} // namespace QuickTimings
