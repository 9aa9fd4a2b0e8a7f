#include "downloads/FileDownloader.h"

#include "base/Cancelled.h"
#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/ContentRange.h"
#include "downloads/DiskSpace.h"
#include "downloads/DownloadFollower.h"
#include "downloads/DownloadTimings.h"
#include "downloads/FileSystem.h"
#include "downloads/HttpStatusError.h"
#include "downloads/NetworkFailure.h"
#include "downloads/PartialDownload.h"
#include "downloads/StallWatch.h"
#include "downloads/TransferError.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

using ReplyHandle = QScopedPointer<QNetworkReply, QScopedPointerDeleteLater>;

// Enough to keep the transfer fast, small enough that a slow disk never lets the reply buffer the whole body.
constexpr qint64 readBufferSize = 1024 * 1024;

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Qt also reports a final status of 400 or more as an error; that is the server's answer, not a failed transfer. A
// 407 is the proxy's, told as its failure.
bool isErrorForStatus(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
        || error == QNetworkReply::ProtocolInvalidOperationError;
}

bool failedInTransfer(const QNetworkReply& reply)
{
    return reply.error() != QNetworkReply::NoError && !(statusOf(reply) >= 400 && isErrorForStatus(reply.error()));
}

std::optional<qint64> announcedLength(const QNetworkReply& reply)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() ? std::optional(announced.toLongLong()) : std::nullopt;
}

// A 204 or 304 may announce a length but never has a body.
std::optional<qint64> announcedBody(const QNetworkReply& reply)
{
    const int status = statusOf(reply);
    return status == 204 || status == 304 ? std::nullopt : announcedLength(reply);
}

// Qt now and then finishes a body cut by a closed connection without an error, so the length is checked here too:
// the announced one, or that of the range a 206 carries.
bool endedShort(qint64 received, std::optional<qint64> expected)
{
    return expected.value_or(0) > received;
}

QString hostOf(const QNetworkReply& reply)
{
    return reply.url().host();
}

bool failedOrShort(const QNetworkReply& reply, const StallWatch& watch, qint64 received, std::optional<qint64> expected)
{
    return watch.stalled() || failedInTransfer(reply) || endedShort(received, expected);
}

// What ended a transfer for which failedOrShort holds.
TransferError transferFailure(const QNetworkReply& reply, const StallWatch& watch, qint64 received,
                              std::optional<qint64> expected)
{
    if (watch.stalled()) {
        qCDebug(lcDownloads) << "stalled:" << reply.url().toDisplayString() << "after" << received << "bytes";
        return watch.failure();
    }
    if (failedInTransfer(reply))
        return NetworkFailure::of(reply.error(), reply.errorString(), hostOf(reply),
                                  NetworkFailure::proxyFor(reply.url()));
    // The count picks the plural form; a size past what an int holds takes that of the largest int.
    const int form = int(std::min<qint64>(*expected, std::numeric_limits<int>::max()));
    return TransferError(FileDownloader::tr("Connection closed after %1 of %2 byte(s).", nullptr, form)
                             .arg(QString::number(received), QString::number(*expected)),
                         QNetworkReply::RemoteHostClosedError);
}

bool isBusy(int status)
{
    return status == 502 || status == 503 || status == 504;
}

std::optional<QString> busyReason(int status)
{
    if (!isBusy(status))
        return std::nullopt;
    return FileDownloader::tr("The server answered with status %1").arg(status);
}

// What a failure that a later attempt may mend is called in the retry notice; nothing for any other failure.
std::optional<QString> retryReason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpStatusError& answer) {
        return busyReason(answer.status);
    } catch (const TransferError& transfer) {
        switch (transfer.code) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ProxyConnectionClosedError:
            return FileDownloader::tr("Connection lost");
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::ProxyConnectionRefusedError:
            return FileDownloader::tr("Connection refused");
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return FileDownloader::tr("The transfer stalled");
        default:
            return std::nullopt;
        }
    } catch (...) {
        return std::nullopt;
    }
}

// After an abort the reply is closed, and reading it would only warn.
QByteArray takeAvailable(QNetworkReply& reply)
{
    return reply.isOpen() ? reply.readAll() : QByteArray();
}

void abortLater(QNetworkReply* reply)
{
    if (!reply->isRunning())
        return;
    // Aborting inside a signal of the reply would finish it, and resume its awaiting coroutine, right there.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// For as long as `context` lives, a cancel ends the reply.
void abortWhenCancelled(const CancelToken& cancel, const QObject& context, QNetworkReply* reply)
{
    cancel.onCancel(&context, [reply] {
        qCDebug(lcDownloads) << "cancel reaches the request for" << reply->url().toDisplayString();
        abortLater(reply);
    });
}

// The server's validator, when it also announces byte ranges; a weak ETag may not be used in an If-Range, and a
// value that could not be sent back as it is means no resume.
PartialDownload::Validator resumableValidator(const QNetworkReply& reply)
{
    if (reply.rawHeader("Accept-Ranges").trimmed().toLower() != "bytes")
        return {};
    const QByteArray etag = reply.rawHeader("ETag");
    const QByteArray modified = reply.rawHeader("Last-Modified");
    const PartialDownload::Validator validator = !etag.isEmpty() && !etag.startsWith("W/")
        ? PartialDownload::Validator { "ETag", etag }
        : PartialDownload::Validator { "Last-Modified", modified };
    return validator.isSendable() ? validator : PartialDownload::Validator {};
}

// The range of a 206 that continues the partial: from the partial's end to the file's end, with a length, if one is
// announced, of the range's, and the same validator, if it names one.
std::optional<ContentRange> continuation(const QNetworkReply& reply, const PartialDownload::Earlier& earlier)
{
    const std::optional<ContentRange> range = ContentRange::parse(reply.rawHeader("Content-Range"));
    if (!range || range->first != earlier.bytes || !range->reachesTheEnd()
        || announcedLength(reply).value_or(range->length()) != range->length())
        return std::nullopt;
    const QByteArray validator = reply.rawHeader(earlier.validator.name);
    if (!validator.isEmpty() && validator != earlier.validator.value)
        return std::nullopt;
    return range;
}

// What one answer's body is for, decided once its head is in. A 206 that is not the rest asked for is `unasked`.
struct Answer
{
    enum class Use { undecided, written, dropped, startOver, unasked, noRoom, unwritable };

    Use use = Use::undecided;
    // The bytes of the file before this body.
    qint64 offset = 0;
    // The body bytes read, written or not.
    qint64 received = 0;
    // The body's length as a 206's range gives it.
    std::optional<qint64> rangeLength;
    qint64 needed = 0;
    qint64 free = 0;
    bool diskFull = false;
    QString fileError;

    bool isFinal() const { return use != Use::undecided && use != Use::written && use != Use::dropped; }
};

// The announced rest must fit on the disk before any of it is written.
void checkRoom(Answer& answer, const QNetworkReply& reply, const PartialDownload& partial)
{
    const std::optional<qint64> length = announcedLength(reply);
    if (!length)
        return;
    const std::optional<qint64> free = DiskSpace::freeBytes(partial.path());
    if (!free || *free >= *length)
        return;
    answer.free = *free;
    answer.needed = *length;
    answer.use = Answer::Use::noRoom;
}

void decide(Answer& answer, const QNetworkReply& reply, PartialDownload& partial,
            const std::optional<PartialDownload::Earlier>& earlier, DownloadFollower* follower)
{
    const int status = statusOf(reply);
    // A redirect that Qt follows has a head but no body of ours.
    if (answer.use != Answer::Use::undecided || status == 0 || (status >= 300 && status < 400))
        return;
    answer.use = Answer::Use::dropped;
    const std::optional<ContentRange> range
        = status == 206 && earlier ? continuation(reply, *earlier) : std::optional<ContentRange>();
    if (range)
        answer.rangeLength = range->length();
    if (status == 200 || range) {
        const bool opened = status == 200 ? partial.restart(resumableValidator(reply)) : partial.resume(*earlier);
        answer.offset = status == 200 ? 0 : earlier->bytes;
        answer.use = opened ? Answer::Use::written : Answer::Use::unwritable;
        answer.fileError = opened ? QString() : partial.errorString();
        if (opened && follower)
            follower->begin(partial.path(), answer.offset);
        if (opened)
            checkRoom(answer, reply, partial);
    } else if (earlier && (status == 206 || status == 416)) {
        answer.use = Answer::Use::startOver;
    } else if (status == 206) {
        answer.use = Answer::Use::unasked;
    }
}

// Only the file's own body is written; any other is read and dropped. A file that cannot take it ends the transfer.
void take(Answer& answer, QNetworkReply& reply, PartialDownload& partial, DownloadFollower* follower)
{
    const QByteArray data = takeAvailable(reply);
    answer.received += data.size();
    if (answer.use != Answer::Use::written || data.isEmpty())
        return;
    // Bytes past the range are not the file's.
    if (answer.received > answer.rangeLength.value_or(answer.received)) {
        answer.use = Answer::Use::unasked;
        return;
    }
    if (partial.append(data)) {
        if (follower)
            follower->grew(answer.offset + answer.received);
        partial.saveRecordIfDue(DownloadTimings::current().recordInterval);
        return;
    }
    answer.use = Answer::Use::unwritable;
    answer.fileError = partial.errorString();
    // A write that fails where the disk has less room than it asked for is the disk filling up. What it would have
    // had to hold: the whole file when its length is known, else at least what came.
    const std::optional<qint64> free = DiskSpace::freeBytes(partial.path());
    answer.diskFull = free && *free < data.size();
    answer.needed = answer.offset + announcedLength(reply).value_or(answer.received);
}

// A follower reads the file through a descriptor of its own, which would keep a removed file's room taken: the free
// space a sentence tells, or the next attempt checks, would be short of what there is.
void letGoIfRemoved(const PartialDownload& partial, DownloadFollower* follower)
{
    if (follower && !FileSystem::occupied(partial.path()))
        follower->removed();
}

// Throws what ended an answer whose body was not to be, or could not be, written. A disk that filled up gets back
// what this download wrote.
void throwForFile(const Answer& answer, PartialDownload& partial, bool lengthKnown, DownloadFollower* follower)
{
    const QString folder = QFileInfo(partial.destination()).path();
    if (answer.use == Answer::Use::noRoom) {
        partial.keepForLater();
        throw SetupError(DiskSpace::shortage(answer.needed, answer.free, folder));
    }
    partial.discard();
    letGoIfRemoved(partial, follower);
    if (answer.diskFull)
        throw SetupError(DiskSpace::shortage(answer.needed, DiskSpace::freeBytes(folder), folder, !lengthKnown));
    throw PlatformError(FileDownloader::tr("Cannot write %1: %2").arg(partial.destination(), answer.fileError));
}

// While the follower is far behind, the file's bytes wait in the reply, whose bounded buffer then holds the network
// back too. The last of them are taken once the reply has finished, whatever the follower says.
bool holdsBack(const Answer& answer, const QNetworkReply& reply, DownloadFollower* follower)
{
    return follower && answer.use == Answer::Use::written && !reply.isFinished() && follower->asksToWait();
}

void logAnswer(const QNetworkReply& reply, qint64 received)
{
    qCDebug(lcDownloads) << "answer from" << reply.url().toDisplayString() << "status" << statusOf(reply) << "announced"
                         << announcedLength(reply).value_or(-1) << "received" << received << "error" << reply.error();
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
{
    // The desktop's proxy settings (on Linux https_proxy, http_proxy and no_proxy) hold for every transfer of the
    // process; every transfer goes through a FileDownloader, so the first one made turns them on.
    static std::once_flag proxies;
    std::call_once(proxies, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
}

void FileDownloader::setOnProgress(ProgressCallback onProgress)
{
    m_onProgress = std::move(onProgress);
}

void FileDownloader::setOnRetry(LineCallback onRetry)
{
    m_onRetry = std::move(onRetry);
}

QCoro::Task<FileDownloader::Downloaded> FileDownloader::download(QUrl from, QString to, WholenessCheck isWhole,
                                                                 CancelToken cancel, DownloadFollower* follower)
{
    cancel.throwIfCancelled();
    PartialDownload partial(from, to);
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            co_await transfer(from, partial, isWhole, cancel, follower);
            const Downloaded downloaded { partial.resumed() };
            partial.complete();
            co_return downloaded;
        } catch (...) {
            failure = std::current_exception();
        }
        letGoIfRemoved(partial, follower);
        co_await waitOrRethrow(attempt, retryReason(failure), failure, cancel);
    }
}

QCoro::Task<FileDownloader::Fetched> FileDownloader::fetch(QUrl from, qint64 limit, CancelToken cancel)
{
    cancel.throwIfCancelled();
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        std::optional<QString> reason;
        try {
            Fetched fetched = co_await fetchOnce(from, limit, cancel);
            reason = busyReason(fetched.status);
            if (fetched.tooLarge || !reason || attempt > DownloadTimings::current().retryWaits.size())
                co_return fetched;
        } catch (...) {
            failure = std::current_exception();
            reason = retryReason(failure);
        }
        co_await waitOrRethrow(attempt, reason, failure, cancel);
    }
}

double FileDownloader::speed(qint64 bytes, qint64 elapsedNanoseconds)
{
    const double seconds = std::max(static_cast<double>(elapsedNanoseconds) / 1e9, 0.001);
    return static_cast<double>(std::max<qint64>(bytes, 0)) / seconds;
}

// `partial` is the caller's, which awaits this transfer.
QCoro::Task<> FileDownloader::transfer(QUrl from, PartialDownload& partial, WholenessCheck isWhole, CancelToken cancel,
                                       DownloadFollower* follower)
{
    const std::optional<PartialDownload::Earlier> earlier = partial.earlier();
    QNetworkRequest request(from);
    if (earlier) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(earlier->bytes) + '-');
        request.setRawHeader("If-Range", earlier->validator.value);
    }
    qCDebug(lcDownloads) << "GET" << from.toDisplayString() << "from byte" << (earlier ? earlier->bytes : 0);
    QElapsedTimer clock;
    clock.start();
    const ReplyHandle reply(get(request));
    const StallWatch watch(*reply);
    Answer answer;
    const auto takeBody = [&] {
        decide(answer, *reply, partial, earlier, follower);
        if (!answer.isFinal() && !holdsBack(answer, *reply, follower))
            take(answer, *reply, partial, follower);
        if (answer.isFinal())
            abortLater(reply.get());
    };
    // Declared after everything the lambdas use, so that their connections end first.
    const QObject connections;
    connect(reply.get(), &QNetworkReply::metaDataChanged, &connections, takeBody);
    connect(reply.get(), &QNetworkReply::readyRead, &connections, takeBody);
    if (follower)
        connect(follower, &DownloadFollower::caughtUp, &connections, takeBody);
    connect(reply.get(), &QNetworkReply::downloadProgress, &connections, [&](qint64 soFar, qint64 total) {
        if (answer.use == Answer::Use::written)
            reportProgress(answer.offset + soFar, announcedLength(*reply) ? answer.offset + total : -1,
                           speed(soFar, clock.nsecsElapsed()));
    });
    abortWhenCancelled(cancel, connections, reply.get());
    co_await reply.get();
    takeBody();
    logAnswer(*reply, answer.received);

    if (cancel.isCancelled()) {
        partial.keepForLater();
        throw Cancelled();
    }
    if (answer.use == Answer::Use::noRoom || answer.use == Answer::Use::unwritable)
        throwForFile(answer, partial, announcedLength(*reply).has_value(), follower);
    if (answer.use == Answer::Use::startOver) {
        partial.discard();
        letGoIfRemoved(partial, follower);
        co_await transfer(from, partial, isWhole, cancel, follower);
        co_return;
    }
    if (answer.use == Answer::Use::unasked) {
        partial.discard();
        throw HttpStatusError(statusOf(*reply), hostOf(*reply));
    }
    const std::optional<qint64> expected = answer.rangeLength ? answer.rangeLength : announcedBody(*reply);
    if (failedOrShort(*reply, watch, answer.received, expected)) {
        partial.keepForLater();
        throw transferFailure(*reply, watch, answer.received, expected);
    }
    const int status = statusOf(*reply);
    if (status != 200 && status != 206) {
        if (isBusy(status))
            partial.keepForLater();
        else
            partial.discard();
        throw HttpStatusError(status, hostOf(*reply));
    }
    if (!announcedLength(*reply) && isWhole && !isWhole(partial.path())) {
        partial.keepForLater();
        throw TransferError(tr("Connection closed before the end of the file."), QNetworkReply::RemoteHostClosedError);
    }
}

QCoro::Task<FileDownloader::Fetched> FileDownloader::fetchOnce(QUrl from, qint64 limit, CancelToken cancel)
{
    qCDebug(lcDownloads) << "GET" << from.toDisplayString() << "at most" << limit << "bytes";
    const ReplyHandle reply(get(QNetworkRequest(from)));
    const StallWatch watch(*reply);
    QByteArray body;
    bool tooLarge = false;
    // Read as it comes: the reply's buffer is bounded and would stall a body larger than it. Past the limit, or
    // announced past it, nothing more is read.
    const auto takeBody = [&] {
        if (tooLarge)
            return;
        body += takeAvailable(*reply);
        tooLarge = body.size() > limit || announcedBody(*reply).value_or(0) > limit;
        if (!tooLarge)
            return;
        body.clear();
        abortLater(reply.get());
    };
    const QObject connections;
    connect(reply.get(), &QNetworkReply::metaDataChanged, &connections, takeBody);
    connect(reply.get(), &QNetworkReply::readyRead, &connections, takeBody);
    abortWhenCancelled(cancel, connections, reply.get());
    co_await reply.get();
    takeBody();
    logAnswer(*reply, body.size());
    cancel.throwIfCancelled();
    if (tooLarge)
        co_return Fetched { statusOf(*reply), {}, true };
    if (failedOrShort(*reply, watch, body.size(), announcedBody(*reply)))
        throw transferFailure(*reply, watch, body.size(), announcedBody(*reply));
    co_return Fetched { statusOf(*reply), body };
}

// Rethrows `failure` when it is not worth another attempt or none is left; otherwise tells why and waits.
QCoro::Task<> FileDownloader::waitOrRethrow(int attempt, std::optional<QString> reason, std::exception_ptr failure,
                                            CancelToken cancel)
{
    cancel.throwIfCancelled();
    const QList<std::chrono::milliseconds> waits = DownloadTimings::current().retryWaits;
    if (!reason || attempt > waits.size())
        std::rethrow_exception(failure);
    const std::chrono::milliseconds wait = waits[attempt - 1];
    qCDebug(lcDownloads) << "retry" << attempt << "of" << waits.size() << "in" << wait.count() << "ms:" << *reason;
    if (m_onRetry)
        m_onRetry(tr("%1; trying again in %2 (attempt %3 of %4)")
                      .arg(*reason, DownloadTimings::inSeconds(wait), QString::number(attempt),
                           QString::number(waits.size() + 1)));
    // The one told may cancel right away.
    cancel.throwIfCancelled();
    QTimer retryWait;
    retryWait.setSingleShot(true);
    retryWait.start(wait);
    // Restarted with no time left, the wait ends on the next turn of the event loop.
    cancel.onCancel(&retryWait, [&retryWait] {
        qCDebug(lcDownloads) << "cancel ends the wait before the next attempt";
        retryWait.start(0);
    });
    co_await qCoro(retryWait).waitForTimeout();
    cancel.throwIfCancelled();
}

QNetworkReply* FileDownloader::get(QNetworkRequest request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Uncompressed, so that the bytes received can be held against the announced length.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = m_network.get(request);
    reply->setReadBufferSize(readBufferSize);
    m_current = reply;
    // Connected before the awaiting coroutine's own connection, so a cancel after the end finds nothing to abort.
    connect(reply, &QNetworkReply::finished, this, [this] { m_current.clear(); });
    return reply;
}

void FileDownloader::reportProgress(qint64 received, qint64 expected, double bytesPerSecond) const
{
    if (m_onProgress)
        m_onProgress(received, expected, bytesPerSecond);
}
