/*
 * Progress moves a baseline forward and restarts a single-shot timer, whose timeout marks the
 * watch stalled and aborts the reply. To its awaiting code the reply then looks like any other
 * aborted one, so that code has to ask `stalled` and take `failure` instead. The counts stay as
 * the timeout found them for that message.
 */
#include "downloads/StallWatch.h"

#include "downloads/DownloadTimings.h"

#include <QCoreApplication>
#include <QNetworkReply>

StallWatch::StallWatch(QNetworkReply& reply)
{
    m_clock.setSingleShot(true);
    // With the clock as context, these connections end with the watch, so a later signal cannot
    // reach a destroyed one.
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &m_clock,
                     [this](qint64 received, qint64) { this->received(received); });
    QObject::connect(&reply, &QNetworkReply::finished, &m_clock, &QTimer::stop);
    QObject::connect(&m_clock, &QTimer::timeout, &m_clock, [this, &reply] { expire(reply); });
    m_clock.start(DownloadTimings::current().stallTimeout);
}

TransferError StallWatch::failure() const
{
    const QString stretch = DownloadTimings::inSeconds(DownloadTimings::current().stallTimeout);
    if (m_since == 0)
        return TransferError(
            QCoreApplication::translate("StallWatch", "The server sent nothing for %1, so the transfer was given up.")
                .arg(stretch),
            QNetworkReply::TimeoutError);
    return TransferError(QCoreApplication::translate("StallWatch",
                                                     "The server sent only %n byte(s) in %1, so the transfer was "
                                                     "given up.",
                                                     nullptr, int(m_since))
                             .arg(stretch),
                         QNetworkReply::TimeoutError);
}

// A redirect starts the count of the next answer at nothing.
void StallWatch::received(qint64 total)
{
    if (total < m_start)
        m_start = 0;
    m_since = total - m_start;
    if (m_since < DownloadTimings::current().stallBytes)
        return;
    // Surplus bytes are not carried over: with stallBytes at 1000 and m_start at 5000, a total of
    // 6200 starts the next stretch at 6200.
    m_start = total;
    m_since = 0;
    m_clock.start(DownloadTimings::current().stallTimeout);
}

void StallWatch::expire(QNetworkReply& reply)
{
    // Set before the abort, so code resumed by the reply's end already sees it.
    m_stalled = true;
    // Queued: a direct abort would finish the reply and resume its awaiting coroutine, which may end and destroy this
    // watch, inside the clock's own signal.
    QMetaObject::invokeMethod(&reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
