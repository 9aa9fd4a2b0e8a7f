#pragma once

#include "downloads/DownloadTimings.h"

#include <QString>

// Download timings short enough that no test waits long, yet each retry wait longer than the time in which the test
// server takes a request for Qt's own repeat (see HttpTestServer).
namespace QuickTimings {

DownloadTimings timings();
// The notice of the given retry under these timings, as a downloader tells it.
QString notice(const QString& reason, int attempt);

} // namespace QuickTimings
