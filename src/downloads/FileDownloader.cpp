#include "downloads/FileDownloader.h"

#include "processes/PlatformError.h"
#include "processes/SetupError.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

// Qt now and then finishes a body cut by a closed connection without an error, so the length is checked here too.
// A 204 or 304 may announce a length but never has a body.
bool endedShort(const QNetworkReply& reply, qint64 received)
{
    const int status = statusOf(reply);
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return status != 204 && status != 304 && announced.isValid() && received < announced.toLongLong();
}

void throwIfTransferFailed(const QNetworkReply& reply, qint64 received)
{
    if (failedInTransfer(reply))
        throw PlatformError(reply.errorString(), reply.error());
    if (endedShort(reply, received))
        throw PlatformError(QStringLiteral("Connection closed after %1 of %2 bytes.")
                                .arg(received)
                                .arg(reply.header(QNetworkRequest::ContentLengthHeader).toLongLong()),
                            QNetworkReply::RemoteHostClosedError);
}

void throwUnlessStatusIs200(const QNetworkReply& reply)
{
    const int status = statusOf(reply);
    if (status == 200)
        return;
    const QString host = reply.url().host();
    throw SetupError(QStringLiteral("The server answered with status %1 for %2.")
                         .arg(status)
                         .arg(host.isEmpty() ? QStringLiteral("the download") : host));
}

// After an abort the reply is closed, and reading it would only warn.
QByteArray takeAvailable(QNetworkReply& reply)
{
    return reply.isOpen() ? reply.readAll() : QByteArray();
}

bool fileFailed(const QTemporaryFile& file)
{
    return file.error() != QFileDevice::NoError;
}

bool openOnce(QTemporaryFile& file)
{
    return file.isOpen() || (!fileFailed(file) && file.open());
}

PlatformError fileError(const QString& path, const QString& description)
{
    return PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, description));
}

// The destination is replaced only now, in one step, by the complete temporary file beside it.
void putInPlace(QTemporaryFile& file, const QString& to)
{
    if (!openOnce(file) || !file.flush())
        throw fileError(to, file.errorString());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        throw fileError(to, qt_error_string(errno));
    file.setAutoRemove(false);
}

// Our own abort after a file error is not a failed transfer: the file error is what the owner must hear.
bool abortedForFile(const QNetworkReply& reply, const QTemporaryFile& file)
{
    return fileFailed(file) && reply.error() == QNetworkReply::OperationCanceledError;
}

void abortLater(QNetworkReply* reply)
{
    // Aborting inside a signal of the reply would finish it, and resume its awaiting coroutine, right there.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// At the end Qt reports an unannounced total as the bytes received; the owner must still see that none was announced.
qint64 announcedTotal(const QNetworkReply& reply, qint64 total)
{
    return reply.header(QNetworkRequest::ContentLengthHeader).isValid() ? total : -1;
}

// Only a 200 body is the file; any other body is read and dropped. A file that cannot be written ends the transfer.
// Gives the number of body bytes read.
qint64 keepBody(QNetworkReply& reply, QTemporaryFile& file)
{
    const QByteArray data = takeAvailable(reply);
    if (!data.isEmpty() && statusOf(reply) == 200 && !fileFailed(file)
        && (!openOnce(file) || file.write(data) != data.size()))
        abortLater(&reply);
    return data.size();
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
{ }

void FileDownloader::setOnProgress(ProgressCallback onProgress)
{
    m_onProgress = std::move(onProgress);
}

QCoro::Task<> FileDownloader::download(QUrl from, QString to)
{
    // Not QSaveFile: its commit waits for the disk to sync, which doubles the time of a large download, while the
    // rename alone already keeps a partial file from ever taking the destination's place.
    QTemporaryFile file(to + QStringLiteral(".XXXXXX"));
    QElapsedTimer clock;
    clock.start();
    const ReplyHandle reply(get(from));
    qint64 received = 0;
    // Declared after everything the lambdas use, so that their connections end first.
    const QObject connections;
    connect(reply.get(), &QNetworkReply::readyRead, &connections, [&] { received += keepBody(*reply, file); });
    connect(reply.get(), &QNetworkReply::downloadProgress, &connections,
            [&](qint64 soFar, qint64 total) { reportProgress(soFar, announcedTotal(*reply, total), clock); });
    co_await reply.get();
    received += keepBody(*reply, file);
    if (!abortedForFile(*reply, file))
        throwIfTransferFailed(*reply, received);
    throwUnlessStatusIs200(*reply);
    putInPlace(file, to);
}

QCoro::Task<FileDownloader::Fetched> FileDownloader::fetch(QUrl from)
{
    const ReplyHandle reply(get(from));
    QByteArray body;
    const QObject connections;
    // Read as it comes: the reply's buffer is bounded and would stall a body larger than it.
    connect(reply.get(), &QNetworkReply::readyRead, &connections, [&] { body += takeAvailable(*reply); });
    co_await reply.get();
    body += takeAvailable(*reply);
    throwIfTransferFailed(*reply, body.size());
    co_return Fetched { statusOf(*reply), body };
}

void FileDownloader::cancel()
{
    if (m_current)
        abortLater(m_current);
}

double FileDownloader::speed(qint64 bytes, qint64 elapsedNanoseconds)
{
    const double seconds = std::max(static_cast<double>(elapsedNanoseconds) / 1e9, 0.001);
    return static_cast<double>(std::max<qint64>(bytes, 0)) / seconds;
}

QNetworkReply* FileDownloader::get(const QUrl& from)
{
    QNetworkRequest request(from);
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

void FileDownloader::reportProgress(qint64 received, qint64 expected, const QElapsedTimer& clock) const
{
    if (m_onProgress)
        m_onProgress(received, expected, speed(received, clock.nsecsElapsed()));
}
