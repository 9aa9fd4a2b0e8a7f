// Resumed downloads from a loopback server that serves byte ranges:
//  - the bytes served for a 100 MB file cut at 60 MB and then resumed, over 100 MB (target at most 1.02);
//  - the time of a resumed download of the last 40 MB over that of a fresh 40 MB download (target at most 1.1);
//  - what keeping the partial file's record costs, against an fdatasync of the partial file after every write.

#include "BenchFigures.h"
#include "BenchFiles.h"
#include "downloads/DownloadTimings.h"
#include "downloads/FileDownloader.h"
#include "downloads/PartialDownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 megabyte = 1'000'000;
constexpr qint64 wholeSize = 100 * megabyte;
constexpr qint64 cutAt = 60 * megabyte;
constexpr qint64 restSize = wholeSize - cutAt;
constexpr int rounds = 5;
constexpr qint64 piece = 256 * 1024;

// A file server on 127.0.0.1 with a thread of its own, as file hosts answer: an ETag, "Accept-Ranges: bytes", and
// the body from N on for "Range: bytes=N-". It can cut its next answer after some bytes, and counts what it sends.
class RangeServer
{
public:
    RangeServer()
    {
        QSemaphore listening;
        m_thread.reset(QThread::create([this, &listening] { serve(listening); }));
        m_thread->start();
        listening.acquire();
    }
    ~RangeServer()
    {
        m_thread->quit();
        m_thread->wait();
    }

    QUrl url(const QString& file) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(file)); }
    void cutNextAfter(qint64 bytes)
    {
        const QMutexLocker lock(&m_mutex);
        m_cutNext = bytes;
    }
    qint64 bytesSent() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_sent;
    }
    int requests() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    void resetCounts()
    {
        const QMutexLocker lock(&m_mutex);
        m_sent = 0;
        m_requests = 0;
    }

private:
    void serve(QSemaphore& listening)
    {
        QTcpServer listener;
        QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
            while (QTcpSocket* socket = listener.nextPendingConnection())
                answer(socket);
        });
        listener.listen(QHostAddress::LocalHost, 0);
        m_port = listener.serverPort();
        listening.release();
        QEventLoop().exec();
    }

    void answer(QTcpSocket* socket)
    {
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            *head += socket->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            respond(socket, head->left(end));
        });
    }

    void respond(QTcpSocket* socket, const QByteArray& head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QString path = QString::fromLatin1(lines.value(0).split(' ').value(1));
        qint64 start = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("range: bytes="))
                start = line.trimmed().mid(13).chopped(1).toLongLong();
        auto file = std::make_shared<QFile>(path);
        file->open(QIODevice::ReadOnly);
        file->seek(start);
        qint64 limit = file->size() - start;
        {
            const QMutexLocker lock(&m_mutex);
            ++m_requests;
            if (m_cutNext >= 0)
                limit = std::min(limit, m_cutNext);
            m_cutNext = -1;
        }
        QByteArray answerHead = start > 0
            ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(start) + '-'
                + QByteArray::number(file->size() - 1) + '/' + QByteArray::number(file->size()) + "\r\n"
            : QByteArray("HTTP/1.1 200 OK\r\n");
        answerHead += "Connection: close\r\nETag: \"bench\"\r\nAccept-Ranges: bytes\r\nContent-Length: "
            + QByteArray::number(file->size() - start) + "\r\n\r\n";
        socket->write(answerHead);
        auto unsent = std::make_shared<qint64>(limit);
        const auto sendMore = [this, socket, file, unsent] {
            while (*unsent > 0 && socket->bytesToWrite() < 4 * piece) {
                const QByteArray data = file->read(std::min(piece, *unsent));
                socket->write(data);
                *unsent -= data.size();
                const QMutexLocker lock(&m_mutex);
                m_sent += data.size();
            }
            if (*unsent == 0) {
                *unsent = -1;
                socket->disconnectFromHost();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, sendMore);
        sendMore();
    }

    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    qint64 m_cutNext = -1;
    qint64 m_sent = 0;
    int m_requests = 0;
};

// Seconds a download takes, or -1 when it fails.
double timedDownload(FileDownloader& downloader, const QUrl& from, const QString& to)
{
    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        try {
            co_await downloader.download(from, to, {}, {});
        } catch (...) {
            failed = true;
        }
    }());
    return failed ? -1 : static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

DownloadTimings withRetryWaits(QList<std::chrono::milliseconds> waits)
{
    DownloadTimings timings;
    timings.retryWaits = std::move(waits);
    return timings;
}

// The cut and the resume inside one download, as a user meets them: the retry after the cut asks for the rest.
void servedForACutDownload(RangeServer& server, const QString& whole, const QString& target)
{
    DownloadTimings::setCurrent(withRetryWaits({ 10ms }));
    FileDownloader downloader;
    QList<double> ratios;
    int qtRepeats = 0;
    for (int round = 1; round <= rounds; ++round) {
        server.resetCounts();
        server.cutNextAfter(cutAt);
        if (timedDownload(downloader, server.url(whole), target) < 0)
            qFatal("the cut download did not complete");
        BenchFiles::expectCopyOf(whole, target);
        const double ratio = static_cast<double>(server.bytesSent()) / wholeSize;
        // Qt 6.4 now and then sends a cut request once more by itself; those rounds show it.
        qtRepeats += server.requests() - 2;
        std::printf("round %d: %d requests, %.1f MB served, ratio %.4f\n", round, server.requests(),
                    static_cast<double>(server.bytesSent()) / megabyte, ratio);
        std::fflush(stdout);
        ratios.append(ratio);
    }
    std::printf("bytes served / 100 MB for a download cut at 60 MB, median of %d: %.4f (target at most 1.02; without "
                "resume 1.6); Qt's own repeats of the cut request: %d\n",
                rounds, BenchFigures::median(ratios), qtRepeats);
}

// A resumed rest against a fresh download of the same size from the same server.
void resumedAgainstFresh(RangeServer& server, const QString& whole, const QString& rest, const QString& target)
{
    QList<double> resumed, fresh;
    for (int round = 1; round <= rounds; ++round) {
        // Without retries the cut download ends, keeping 60 MB for the next one.
        DownloadTimings::setCurrent(withRetryWaits({}));
        FileDownloader downloader;
        server.cutNextAfter(cutAt);
        if (timedDownload(downloader, server.url(whole), target) >= 0)
            qFatal("the cut download did not fail");
        // Qt drops what it still held of a body when the connection closes, so a little less than 60 MB is kept.
        const qint64 kept = QFileInfo(target + ".part").size();
        if (kept < cutAt - 2 * megabyte)
            qFatal("the cut download kept only %lld bytes", static_cast<long long>(kept));
        const double resumedSeconds = timedDownload(downloader, server.url(whole), target);
        BenchFiles::expectCopyOf(whole, target);
        const double freshSeconds = timedDownload(downloader, server.url(rest), target);
        BenchFiles::expectCopyOf(rest, target);
        std::printf("round %d: kept %.2f MB, resumed the last %.2f MB in %.3f s, fresh 40 MB %.3f s\n", round,
                    static_cast<double>(kept) / megabyte, static_cast<double>(wholeSize - kept) / megabyte,
                    resumedSeconds, freshSeconds);
        std::fflush(stdout);
        resumed.append(resumedSeconds);
        fresh.append(freshSeconds);
    }
    std::printf("resumed 40 MB / fresh 40 MB, medians of %d: %.3f s / %.3f s = %.3f (target at most 1.1)\n", rounds,
                BenchFigures::median(resumed), BenchFigures::median(fresh),
                BenchFigures::median(resumed) / BenchFigures::median(fresh));
}

// Why the partial file is not synced on every write: the same fresh download with an fdatasync after each one.
void recordAgainstSyncEveryWrite(RangeServer& server, const QString& whole, const QString& target)
{
    DownloadTimings::setCurrent(DownloadTimings {});
    QList<double> asShipped, syncing;
    for (int round = 1; round <= 3; ++round) {
        FileDownloader downloader;
        downloader.setOnProgress({});
        asShipped.append(timedDownload(downloader, server.url(whole), target));
        BenchFiles::expectCopyOf(whole, target);
        int partial = -1;
        downloader.setOnProgress([&](qint64, qint64, double) {
            if (partial < 0)
                partial = ::open(QFile::encodeName(target + ".part").constData(), O_WRONLY);
            ::fdatasync(partial);
        });
        syncing.append(timedDownload(downloader, server.url(whole), target));
        ::close(partial);
        BenchFiles::expectCopyOf(whole, target);
    }
    std::printf("fresh 100 MB with a record saved each second: %.3f s; with an fdatasync of the partial after every "
                "write: %.3f s (medians)\n",
                BenchFigures::median(asShipped), BenchFigures::median(syncing));

    QTemporaryDir folder;
    PartialDownload partialDownload(QUrl("https://example.test/file.zip"), folder.filePath("file.zip"));
    partialDownload.restart({ "ETag", "\"bench\"" });
    constexpr int saves = 200;
    QElapsedTimer clock;
    clock.start();
    for (int save = 0; save < saves; ++save) {
        partialDownload.append(QByteArray(1000, 'x'));
        partialDownload.saveRecordIfDue(0ms);
    }
    std::printf("one save of the record (written, synced and renamed into place): %.2f ms on average of %d\n",
                static_cast<double>(clock.nsecsElapsed()) / 1e6 / saves, saves);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString whole = folder.filePath("whole.bin");
    const QString rest = folder.filePath("rest.bin");
    const QString target = folder.filePath("target.bin");
    BenchFiles::writeRandomFile(whole, wholeSize);
    BenchFiles::writeRandomFile(rest, restSize);
    RangeServer server;

    servedForACutDownload(server, whole, target);
    resumedAgainstFresh(server, whole, rest, target);
    recordAgainstSyncEveryWrite(server, whole, target);
    return 0;
}
