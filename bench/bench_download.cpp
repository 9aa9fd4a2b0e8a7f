// A 512 MB download from a loopback server in a child process: FileDownloader against curl, and the peak memory of
// the process that downloads with FileDownloader. Targets: at most 1.0 times curl's time, peak RSS under 40 MB.

#include "BenchFiles.h"
#include "downloads/FileDownloader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 fileSize = 512LL * 1024 * 1024;
constexpr int rounds = 3;

QUrl startServer(QProcess& server, const QString& file)
{
    server.start(TARVEL_HTTP_SERVER, { file });
    if (!server.waitForReadyRead(10000))
        qFatal("the loopback server did not start: %s", qPrintable(server.errorString()));
    return QUrl::fromEncoded(server.readLine().trimmed());
}

void stopServer(QProcess& server)
{
    server.closeWriteChannel();
    if (!server.waitForFinished(10000))
        qFatal("the loopback server did not stop");
}

qint64 peakResidentKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double seconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double timeCurl(const QUrl& from, const QString& source, const QString& to)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start("curl", { "-s", "-o", to, from.toString() });
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        qFatal("curl failed: %s", qPrintable(curl.errorString()));
    const double elapsed = seconds(clock);
    BenchFiles::expectCopyOf(source, to);
    return elapsed;
}

double timeFileDownloader(const QUrl& from, const QString& source, const QString& to)
{
    FileDownloader downloader;
    qint64 reports = 0;
    // As the model does: every report is taken, none is shown here.
    downloader.setOnProgress([&reports](qint64, qint64, double) { ++reports; });
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(downloader.download(from, to, {}, {}));
    const double elapsed = seconds(clock);
    BenchFiles::expectCopyOf(source, to);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString source = folder.filePath("source.bin");
    const QString target = folder.filePath("target.bin");
    BenchFiles::writeRandomFile(source, fileSize);

    QProcess server;
    const QUrl from = startServer(server, source);
    const qint64 peakBefore = peakResidentKilobytes();
    double bestCurl = 1e9;
    double bestOurs = 1e9;
    for (int round = 1; round <= rounds; ++round) {
        const double curl = timeCurl(from, source, target);
        const double ours = timeFileDownloader(from, source, target);
        std::printf("round %d: curl %.3f s, FileDownloader %.3f s\n", round, curl, ours);
        bestCurl = std::min(bestCurl, curl);
        bestOurs = std::min(bestOurs, ours);
    }
    stopServer(server);

    const double ratio = bestOurs / bestCurl;
    const double peakMegabytes = static_cast<double>(peakResidentKilobytes()) / 1024;
    std::printf("512 MB, best of %d: curl %.3f s (%.0f MB/s), FileDownloader %.3f s (%.0f MB/s)\n", rounds, bestCurl,
                fileSize / 1e6 / bestCurl, bestOurs, fileSize / 1e6 / bestOurs);
    std::printf("time ratio FileDownloader / curl: %.2f (target at most 1.0)\n", ratio);
    std::printf("peak resident memory: %.1f MB (%.1f MB before the first download; target under 40 MB)\n",
                peakMegabytes, static_cast<double>(peakBefore) / 1024);
    return 0;
}
