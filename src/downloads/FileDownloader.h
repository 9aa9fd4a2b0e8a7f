#pragma once

#include "base/Callbacks.h"
#include "base/CancelToken.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

class DownloadFollower;
class PartialDownload;
class QNetworkReply;
class QNetworkRequest;

// Fetches files over HTTP(S), one transfer at a time, streaming each body to disk as it arrives. A transfer that
// fails in a way a later one may mend is tried again after the waits of DownloadTimings, and a download resumes what
// an earlier transfer of the same address left beside its destination (see PartialDownload). The desktop's proxy
// settings apply to every transfer.
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit FileDownloader(QObject* parent = nullptr);

    // Set by the owner before each download; called on the main thread.
    void setOnProgress(ProgressCallback onProgress);
    // Told, before each wait, what failed and when the next attempt follows.
    void setOnRetry(LineCallback onRetry);

    // Whether a file of the kind downloaded is whole, judged from its content.
    using WholenessCheck = std::function<bool(const QString& file)>;

    struct Downloaded
    {
        // Whether the file begins with bytes kept from an earlier transfer.
        bool resumed = false;
    };
    // Fetches `from` into the file `to`, whose folder must exist; returns once the file is in place. The file is
    // replaced only by a complete download. The bytes received so far are kept beside it while the server allows the
    // rest to be asked for later, and removed otherwise. A body whose length the server did not announce is complete
    // only when `isWhole` (if given) says so: Qt 6.4 ends some chunked bodies cut before their last chunk as if they
    // were whole. A tripped `cancel` ends the transfer, or the wait before the next attempt, at once and throws
    // Cancelled; the bytes received are kept as for a failed transfer. Throws PlatformError for a failed (told as
    // NetworkFailure tells it) transfer, with its network error code, or when the file cannot be written, SetupError
    // for a disk without room for the announced length or that fills up (the bytes are then removed), and
    // HttpStatusError for any other final status, a 206 that is not the rest asked for among them. A transfer that
    // receives too little for a while has stalled (see StallWatch). A `follower`, if given, is told what the file holds
    // as it is written (see DownloadFollower); it must outlive the download.
    // A check passed as a function needs no name of its own in the awaiting frame; a lambda built in the awaited call
    // does, since g++ 12 destroys such a closure temporary of a co_await expression twice.
    QCoro::Task<Downloaded> download(QUrl from, QString to, WholenessCheck isWhole, CancelToken cancel,
                                     DownloadFollower* follower = nullptr);

    struct Fetched
    {
        int status = 0;
        QByteArray body;
        // The body was, or was announced, longer than the limit: the transfer was ended and `body` is empty.
        bool tooLarge = false;
    };
    // One GET with the whole (small) body in memory, at most `limit` bytes of it, no progress. Throws PlatformError
    // for a failed transfer and Cancelled, at once, for a tripped `cancel`; any HTTP status is returned.
    QCoro::Task<Fetched> fetch(QUrl from, qint64 limit, CancelToken cancel);
    // Whether a request is on its way or its answer arriving; not between the attempts.
    bool transferring() const { return !m_current.isNull(); }

    // Bytes per second, with the elapsed time raised to at least a millisecond so that an early report stays finite.
    static double speed(qint64 bytes, qint64 elapsedNanoseconds);

private:
    QCoro::Task<> transfer(QUrl from, PartialDownload& partial, WholenessCheck isWhole, CancelToken cancel,
                           DownloadFollower* follower);
    QCoro::Task<Fetched> fetchOnce(QUrl from, qint64 limit, CancelToken cancel);
    QCoro::Task<> waitOrRethrow(int attempt, std::optional<QString> reason, std::exception_ptr failure,
                                CancelToken cancel);
    QNetworkReply* get(QNetworkRequest request);
    void reportProgress(qint64 received, qint64 expected, double bytesPerSecond) const;

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_current;
    ProgressCallback m_onProgress;
    LineCallback m_onRetry;
};
