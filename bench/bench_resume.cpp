// Resumed downloads from a loopback server that serves byte ranges, and only for the validator it gave (If-Range), so
// a resume that sends back a wrong validator gets the whole file and fails the benchmark:
//  - the bytes served for a 100 MB file cut at 60 MB and then resumed, over 100 MB (target at most 1.02);
//  - the time of a resumed download of the last 40 MB over that of a fresh 40 MB download, both at 30 MB/s so that
//    each takes more than a second, taken in turns within a round (target at most 1.1);
//  - what keeping the partial file's record costs, against an fdatasync of the partial file after every write.

#include "BenchFigures.h"
#include "BenchFiles.h"
#include "RangeServer.h"
#include "downloads/DownloadTimings.h"
#include "downloads/FileDownloader.h"
#include "downloads/PartialDownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 megabyte = 1'000'000;
constexpr qint64 wholeSize = 100 * megabyte;
constexpr qint64 cutAt = 60 * megabyte;
constexpr qint64 restSize = wholeSize - cutAt;
constexpr int rounds = 5;
// A fast line's rate, at which 40 MB take over a second.
constexpr qint64 throttled = 30 * megabyte;

QCoro::Task<bool> downloadSucceeds(FileDownloader* downloader, QUrl from, QString to)
{
    try {
        co_await downloader->download(from, to, {}, {});
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// Seconds a download takes, or -1 when it fails.
double timedDownload(FileDownloader& downloader, const QUrl& from, const QString& to)
{
    QElapsedTimer clock;
    clock.start();
    const bool succeeded = QCoro::waitFor(downloadSucceeds(&downloader, from, to));
    return succeeded ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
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
        if (server.refusedRanges() > 0)
            qFatal("the resume did not send back the server's validator, so the whole file was served again");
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

// Leaves a partial download of `whole` cut at about 60 MB beside `target`, as a failed download leaves it.
qint64 leaveCutDownload(RangeServer& server, const QString& whole, const QString& target)
{
    // Without retries the cut download ends, keeping what came for the next one.
    DownloadTimings::setCurrent(withRetryWaits({}));
    FileDownloader downloader;
    server.setRate(0);
    server.cutNextAfter(cutAt);
    if (timedDownload(downloader, server.url(whole), target) >= 0)
        qFatal("the cut download did not fail");
    // Qt drops what it still held of a body when the connection closes, so a little less than 60 MB is kept.
    const qint64 kept = QFileInfo(target + ".part").size();
    if (kept < cutAt - 2 * megabyte)
        qFatal("the cut download kept only %lld bytes", static_cast<long long>(kept));
    return kept;
}

double timeResumed(RangeServer& server, const QString& whole, const QString& target)
{
    FileDownloader downloader;
    server.setRate(throttled);
    server.resetCounts();
    const double elapsed = timedDownload(downloader, server.url(whole), target);
    if (elapsed < 0 || server.refusedRanges() > 0 || server.partialAnswers() != 1)
        qFatal("the resumed download was not answered with the rest");
    BenchFiles::expectCopyOf(whole, target);
    return elapsed;
}

double timeFresh(RangeServer& server, const QString& rest, const QString& target)
{
    FileDownloader downloader;
    server.setRate(throttled);
    const double elapsed = timedDownload(downloader, server.url(rest), target);
    if (elapsed < 0)
        qFatal("the fresh download failed");
    BenchFiles::expectCopyOf(rest, target);
    return elapsed;
}

// A resumed rest against a fresh download of the same size from the same server, each first in every other round.
void resumedAgainstFresh(RangeServer& server, const QString& whole, const QString& rest, const QString& target)
{
    QList<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        double resumedSeconds = 0;
        double freshSeconds = 0;
        qint64 kept = 0;
        if (round % 2) {
            kept = leaveCutDownload(server, whole, target);
            resumedSeconds = timeResumed(server, whole, target);
            freshSeconds = timeFresh(server, rest, target);
        } else {
            freshSeconds = timeFresh(server, rest, target);
            kept = leaveCutDownload(server, whole, target);
            resumedSeconds = timeResumed(server, whole, target);
        }
        // The rest is a little longer than 40 MB when less than 60 MB was kept: the ratio is per byte.
        const double ratio = resumedSeconds / static_cast<double>(wholeSize - kept) / (freshSeconds / restSize);
        std::printf("round %d: kept %.2f MB, resumed the last %.2f MB in %.3f s, fresh 40 MB %.3f s, per byte %.3f\n",
                    round, static_cast<double>(kept) / megabyte, static_cast<double>(wholeSize - kept) / megabyte,
                    resumedSeconds, freshSeconds, ratio);
        std::fflush(stdout);
        ratios.append(ratio);
    }
    server.setRate(0);
    std::printf("resumed rest / fresh 40 MB at %lld MB/s, per byte, %d rounds: median %.3f (%.3f..%.3f; target at most "
                "1.1)\n",
                static_cast<long long>(throttled / megabyte), rounds, BenchFigures::median(ratios),
                BenchFigures::minimum(ratios), BenchFigures::maximum(ratios));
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
