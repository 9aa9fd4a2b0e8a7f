#pragma once

#include "processes/Callbacks.h"

#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Fetches files over HTTP(S), one transfer at a time, streaming each body to disk as it arrives.
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit FileDownloader(QObject* parent = nullptr);

    // Set by the owner before each download; called on the main thread.
    void setOnProgress(ProgressCallback onProgress);

    // Fetches `from` into the file `to`, whose folder must exist; returns once the file is in place. The file is
    // replaced only by a complete download with status 200. Throws PlatformError for a failed or cancelled transfer
    // (with its network error code) or when the file cannot be written, and SetupError for any other final status.
    QCoro::Task<> download(QUrl from, QString to);

    struct Fetched
    {
        int status = 0;
        QByteArray body;
    };
    // One plain GET with the whole (small) body in memory, no progress. Throws PlatformError for a failed or
    // cancelled transfer; any HTTP status is returned.
    QCoro::Task<Fetched> fetch(QUrl from);

    // Ends the current transfer with OperationCanceledError; does nothing when idle.
    void cancel();

    // Bytes per second, with the elapsed time raised to at least a millisecond so that an early report stays finite.
    static double speed(qint64 bytes, qint64 elapsedNanoseconds);

private:
    QNetworkReply* get(const QUrl& from);
    void reportProgress(qint64 received, qint64 expected, const QElapsedTimer& clock) const;

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_current;
    ProgressCallback m_onProgress;
};
