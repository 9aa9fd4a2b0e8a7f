// A 512 MB download from a loopback server in a child process: FileDownloader against a raw client (one GET over a
// plain socket, recv into a buffer, write to the file: bench/raw_get.cpp), with `curl -o` for comparison, and the
// peak memory of the process that downloads with FileDownloader. Each round runs all three in turn, in an order that
// rotates from round to round, and the ratios are taken within a round. Targets: FileDownloader at most 1.10 times
// the raw client's time (median of the rounds), peak RSS under 40 MB.

#include "BenchFigures.h"
#include "BenchFiles.h"
#include "downloads/FileDownloader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 fileSize = 512LL * 1024 * 1024;
constexpr int rounds = 9;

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

double timeProgram(const QString& program, const QStringList& arguments)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), qPrintable(child.errorString() + child.readAllStandardError()));
    return seconds(clock);
}

double timeFileDownloader(const QUrl& from, const QString& to)
{
    FileDownloader downloader;
    qint64 reports = 0;
    // As the model does: every report is taken, none is shown here.
    downloader.setOnProgress([&reports](qint64, qint64, double) { ++reports; });
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(downloader.download(from, to, {}, {}));
    return seconds(clock);
}

struct Client
{
    const char* name;
    std::function<double(const QUrl&, const QString&)> time;
};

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
    const std::array<Client, 3> clients {
        Client { "raw",
                 [](const QUrl& url, const QString& to) {
                     return timeProgram(TARVEL_RAW_GET, { url.toString(), to });
                 } },
        Client { "FileDownloader", timeFileDownloader },
        Client { "curl",
                 [](const QUrl& url, const QString& to) {
                     return timeProgram("curl", { "-s", "-o", to, url.toString() });
                 } },
    };
    QList<double> oursOverRaw, curlOverRaw;
    for (int round = 0; round < rounds; ++round) {
        std::array<double, 3> times {};
        std::printf("round %d:", round + 1);
        for (int turn = 0; turn < 3; ++turn) {
            const int client = (round + turn) % 3;
            times[client] = clients[client].time(from, target);
            BenchFiles::expectCopyOf(source, target);
            std::printf(" %s %.3f s", clients[client].name, times[client]);
        }
        oursOverRaw.append(times[1] / times[0]);
        curlOverRaw.append(times[2] / times[0]);
        std::printf("; FileDownloader/raw %.3f, curl/raw %.3f\n", oursOverRaw.last(), curlOverRaw.last());
        std::fflush(stdout);
    }
    stopServer(server);

    const double peakMegabytes = static_cast<double>(peakResidentKilobytes()) / 1024;
    std::printf("512 MB, %d rounds, ratios within each round: FileDownloader/raw median %.3f (%.3f..%.3f; target at "
                "most 1.10), curl/raw median %.3f (%.3f..%.3f)\n",
                rounds, BenchFigures::median(oursOverRaw), BenchFigures::minimum(oursOverRaw),
                BenchFigures::maximum(oursOverRaw), BenchFigures::median(curlOverRaw),
                BenchFigures::minimum(curlOverRaw), BenchFigures::maximum(curlOverRaw));
    std::printf("peak resident memory: %.1f MB (%.1f MB before the first download; target under 40 MB)\n",
                peakMegabytes, static_cast<double>(peakBefore) / 1024);
    return 0;
}
