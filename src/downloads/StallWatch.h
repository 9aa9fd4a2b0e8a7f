#pragma once

#include "downloads/TransferError.h"

#include <QTimer>

class QNetworkReply;

// Ends a transfer that has become a trickle. The clock restarts each time another DownloadTimings::stallBytes have
// come; when DownloadTimings::stallTimeout passes first, the reply is aborted. So a transfer whose server sends fewer
// bytes than that in that time, nothing at all included, ends as stalled however long it would otherwise last. It
// watches from the request on, so a server that never answers stalls too.
class StallWatch
{
public:
    // Lives shorter than `reply`.
    explicit StallWatch(QNetworkReply& reply);
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    bool stalled() const { return m_stalled; }
    // What the stall is told with: the bytes that came in the last stretch of time; retried as a time-out.
    TransferError failure() const;

private:
    void received(qint64 total);
    void expire(QNetworkReply& reply);

    QTimer m_clock;
    // The bytes received when the clock last started, and since.
    qint64 m_start = 0;
    qint64 m_since = 0;
    bool m_stalled = false;
};
