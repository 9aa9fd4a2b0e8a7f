#include "downloads/FileDownloader.h"

#include "downloads/DiskSpace.h"
#include "downloads/DownloadTimings.h"
#include "downloads/HttpStatusError.h"
#include "downloads/PartialDownload.h"
#include "processes/PlatformError.h"
#include "processes/SetupError.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopedPointer>

#include <algorithm>
#include <mutex>

namespace {

using ReplyHandle = QScopedPointer<QNetworkReply, QScopedPointerDeleteLater>;

// Enough to keep the transfer fast, small enough that a slow disk never lets the reply buffer the whole body.
constexpr qint64 readBufferSize = 1024 * 1024;

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Qt also reports a final status of 400 or more as an error; that is the server's answer, not a failed transfer.
bool isErrorForStatus(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProxyAuthenticationRequiredError;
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

// Qt now and then finishes a body cut by a closed connection without an error, so the length is checked here too.
// A 204 or 304 may announce a length but never has a body.
bool endedShort(const QNetworkReply& reply, qint64 received)
{
    const int status = statusOf(reply);
    return status != 204 && status != 304 && announcedLength(reply).value_or(0) > received;
}

PlatformError cancellation()
{
    return PlatformError(QStringLiteral("Operation canceled"), QNetworkReply::OperationCanceledError);
}

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(static_cast<double>(duration.count()) / 1000) + QStringLiteral(" s");
}

// Qt ends a transfer that received nothing for its transfer timeout as if it had been cancelled.
PlatformError transferFailure(const QNetworkReply& reply, qint64 received)
{
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return PlatformError(QStringLiteral("The server sent nothing for %1, so the transfer was given up.")
                                 .arg(seconds(DownloadTimings::current().stallTimeout)),
                             QNetworkReply::TimeoutError);
    if (failedInTransfer(reply))
        return PlatformError(reply.errorString(), reply.error());
    return PlatformError(
        QStringLiteral("Connection closed after %1 of %2 bytes.").arg(received).arg(*announcedLength(reply)),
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
    return QStringLiteral("The server answered with status %1").arg(status);
}

// What a failure that a later attempt may mend is called in the retry notice; nothing for any other failure.
std::optional<QString> retryReason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpStatusError& answer) {
        return busyReason(answer.status);
    } catch (const PlatformError& platform) {
        switch (platform.networkError) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ProxyConnectionClosedError:
            return QStringLiteral("Connection lost");
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::ProxyConnectionRefusedError:
            return QStringLiteral("Connection refused");
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return QStringLiteral("The transfer stalled");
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
    // Aborting inside a signal of the reply would finish it, and resume its awaiting coroutine, right there.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// The server's validator, when it also announces byte ranges; a weak ETag may not be used in an If-Range.
PartialDownload::Validator resumableValidator(const QNetworkReply& reply)
{
    if (reply.rawHeader("Accept-Ranges").trimmed().toLower() != "bytes")
        return {};
    const QByteArray etag = reply.rawHeader("ETag");
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return { "ETag", etag };
    const QByteArray modified = reply.rawHeader("Last-Modified");
    if (!modified.isEmpty())
        return { "Last-Modified", modified };
    return {};
}

// A 206 continues the partial only when it runs from the partial's end to the file's end and names the same
// validator, if it names one.
bool continues(const QNetworkReply& reply, const PartialDownload::Earlier& earlier)
{
    static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(reply.rawHeader("Content-Range").trimmed()));
    if (!match.hasMatch() || match.captured(1).toLongLong() != earlier.bytes)
        return false;
    if (match.captured(3) != QLatin1String("*") && match.captured(2).toLongLong() + 1 != match.captured(3).toLongLong())
        return false;
    const QByteArray validator = reply.rawHeader(earlier.validator.name);
    return validator.isEmpty() || validator == earlier.validator.value;
}

// What one answer's body is for, decided once its head is in.
struct Answer
{
    enum class Use { undecided, written, dropped, startOver, noRoom, unwritable };

    Use use = Use::undecided;
    // The bytes of the file before this body.
    qint64 offset = 0;
    // The body bytes read, written or not.
    qint64 received = 0;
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
            const std::optional<PartialDownload::Earlier>& earlier)
{
    const int status = statusOf(reply);
    // A redirect that Qt follows has a head but no body of ours.
    if (answer.use != Answer::Use::undecided || status == 0 || (status >= 300 && status < 400))
        return;
    answer.use = Answer::Use::dropped;
    if (status == 200 || (status == 206 && earlier && continues(reply, *earlier))) {
        const bool opened = status == 200 ? partial.restart(resumableValidator(reply)) : partial.resume(*earlier);
        answer.offset = status == 200 ? 0 : earlier->bytes;
        answer.use = opened ? Answer::Use::written : Answer::Use::unwritable;
        answer.fileError = opened ? QString() : partial.errorString();
        if (opened)
            checkRoom(answer, reply, partial);
    } else if (earlier && (status == 206 || status == 416)) {
        answer.use = Answer::Use::startOver;
    }
}

// Only the file's own body is written; any other is read and dropped. A file that cannot take it ends the transfer.
void take(Answer& answer, QNetworkReply& reply, PartialDownload& partial)
{
    const QByteArray data = takeAvailable(reply);
    answer.received += data.size();
    if (answer.use != Answer::Use::written || data.isEmpty())
        return;
    if (partial.append(data)) {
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

// Throws what ended an answer whose body was not to be, or could not be, written. A disk that filled up gets back
// what this download wrote.
void throwForFile(const Answer& answer, PartialDownload& partial, bool lengthKnown)
{
    const QString folder = QFileInfo(partial.destination()).path();
    if (answer.use == Answer::Use::noRoom) {
        partial.keepForLater();
        throw SetupError(DiskSpace::shortage(answer.needed, answer.free, folder));
    }
    partial.discard();
    if (answer.diskFull)
        throw SetupError(DiskSpace::shortage(answer.needed, DiskSpace::freeBytes(folder), folder, !lengthKnown));
    throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(partial.destination(), answer.fileError));
}

QString hostOf(const QNetworkReply& reply)
{
    return reply.url().host();
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
{
    // The desktop's proxy settings (on Linux https_proxy, http_proxy and no_proxy) hold for every transfer of the
    // process; every transfer goes through a FileDownloader, so the first one made turns them on.
    static std::once_flag proxies;
    std::call_once(proxies, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
    m_retryWait.setSingleShot(true);
}

void FileDownloader::setOnProgress(ProgressCallback onProgress)
{
    m_onProgress = std::move(onProgress);
}

void FileDownloader::setOnRetry(LineCallback onRetry)
{
    m_onRetry = std::move(onRetry);
}

QCoro::Task<FileDownloader::Downloaded> FileDownloader::download(QUrl from, QString to, WholenessCheck isWhole)
{
    m_cancelRequested = false;
    PartialDownload partial(from, to);
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            co_await transfer(from, partial, isWhole);
            const Downloaded downloaded { partial.resumed() };
            partial.complete();
            co_return downloaded;
        } catch (...) {
            failure = std::current_exception();
        }
        co_await waitOrRethrow(attempt, retryReason(failure), failure);
    }
}

QCoro::Task<FileDownloader::Fetched> FileDownloader::fetch(QUrl from)
{
    m_cancelRequested = false;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        std::optional<QString> reason;
        try {
            Fetched fetched = co_await fetchOnce(from);
            reason = busyReason(fetched.status);
            if (!reason || attempt > DownloadTimings::current().retryWaits.size())
                co_return fetched;
        } catch (...) {
            failure = std::current_exception();
            reason = retryReason(failure);
        }
        co_await waitOrRethrow(attempt, reason, failure);
    }
}

void FileDownloader::cancel()
{
    m_cancelRequested = true;
    if (m_current)
        abortLater(m_current);
    // Restarted with no time left, the wait ends on the next turn of the event loop.
    if (m_retryWait.isActive())
        m_retryWait.start(0);
}

double FileDownloader::speed(qint64 bytes, qint64 elapsedNanoseconds)
{
    const double seconds = std::max(static_cast<double>(elapsedNanoseconds) / 1e9, 0.001);
    return static_cast<double>(std::max<qint64>(bytes, 0)) / seconds;
}

// `partial` is the caller's, which awaits this transfer.
QCoro::Task<> FileDownloader::transfer(QUrl from, PartialDownload& partial, WholenessCheck isWhole)
{
    const std::optional<PartialDownload::Earlier> earlier = partial.earlier();
    QNetworkRequest request(from);
    if (earlier) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(earlier->bytes) + '-');
        request.setRawHeader("If-Range", earlier->validator.value);
    }
    QElapsedTimer clock;
    clock.start();
    const ReplyHandle reply(get(request));
    Answer answer;
    const auto takeBody = [&] {
        decide(answer, *reply, partial, earlier);
        if (!answer.isFinal())
            take(answer, *reply, partial);
        if (answer.isFinal())
            abortLater(reply.get());
    };
    // Declared after everything the lambdas use, so that their connections end first.
    const QObject connections;
    connect(reply.get(), &QNetworkReply::metaDataChanged, &connections, takeBody);
    connect(reply.get(), &QNetworkReply::readyRead, &connections, takeBody);
    connect(reply.get(), &QNetworkReply::downloadProgress, &connections, [&](qint64 soFar, qint64 total) {
        if (answer.use == Answer::Use::written)
            reportProgress(answer.offset + soFar, announcedLength(*reply) ? answer.offset + total : -1,
                           speed(soFar, clock.nsecsElapsed()));
    });
    co_await reply.get();
    takeBody();

    if (m_cancelRequested) {
        partial.keepForLater();
        throw cancellation();
    }
    if (answer.use == Answer::Use::noRoom || answer.use == Answer::Use::unwritable)
        throwForFile(answer, partial, announcedLength(*reply).has_value());
    if (answer.use == Answer::Use::startOver) {
        partial.discard();
        co_await transfer(from, partial, isWhole);
        co_return;
    }
    if (failedInTransfer(*reply) || endedShort(*reply, answer.received)) {
        partial.keepForLater();
        throw transferFailure(*reply, answer.received);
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
        throw PlatformError(QStringLiteral("Connection closed before the end of the file."),
                            QNetworkReply::RemoteHostClosedError);
    }
}

QCoro::Task<FileDownloader::Fetched> FileDownloader::fetchOnce(QUrl from)
{
    const ReplyHandle reply(get(QNetworkRequest(from)));
    QByteArray body;
    const QObject connections;
    // Read as it comes: the reply's buffer is bounded and would stall a body larger than it.
    connect(reply.get(), &QNetworkReply::readyRead, &connections, [&] { body += takeAvailable(*reply); });
    co_await reply.get();
    body += takeAvailable(*reply);
    if (m_cancelRequested)
        throw cancellation();
    if (failedInTransfer(*reply) || endedShort(*reply, body.size()))
        throw transferFailure(*reply, body.size());
    co_return Fetched { statusOf(*reply), body };
}

// Rethrows `failure` when it is not worth another attempt or none is left; otherwise tells why and waits.
QCoro::Task<> FileDownloader::waitOrRethrow(int attempt, std::optional<QString> reason, std::exception_ptr failure)
{
    if (m_cancelRequested)
        throw cancellation();
    const QList<std::chrono::milliseconds> waits = DownloadTimings::current().retryWaits;
    if (!reason || attempt > waits.size())
        std::rethrow_exception(failure);
    const std::chrono::milliseconds wait = waits[attempt - 1];
    if (m_onRetry)
        m_onRetry(QStringLiteral("%1; trying again in %2 (attempt %3 of %4)")
                      .arg(*reason, seconds(wait))
                      .arg(attempt)
                      .arg(waits.size() + 1));
    // The one told may cancel right away.
    if (m_cancelRequested)
        throw cancellation();
    m_retryWait.start(wait);
    co_await qCoro(m_retryWait).waitForTimeout();
    if (m_cancelRequested)
        throw cancellation();
}

QNetworkReply* FileDownloader::get(QNetworkRequest request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Uncompressed, so that the bytes received can be held against the announced length.
    request.setRawHeader("Accept-Encoding", "identity");
    // A transfer that receives nothing for this long ends, and counts as a failure worth another attempt.
    request.setTransferTimeout(static_cast<int>(DownloadTimings::current().stallTimeout.count()));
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
