// How soon the engine archive's verdict follows its last byte: EngineInstaller::install from a loopback server, timed
// at its status texts against the moment the archive's last byte had left the server's socket (and, for comparison,
// the moment the socket took it, a few megabytes of send queue earlier). For a 100 MB archive of program-like bytes
// (deflated) and a 1 GB one (stored), at the loopback's full speed, which outruns SHA-512, and at 100 MB/s. Target:
// "Unpacking the engine" at most 20 ms after the last byte. Every round checks the installed program's bytes.

#include "BenchArchive.h"
#include "BenchFigures.h"
#include "RangeServer.h"
#include "downloads/CodeHost.h"
#include "engine/EngineInstaller.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace {

using Clock = RangeServer::Clock;

// Installs the engine again and again from a server in this process and measures the delay between
// the archive's last byte and the status texts that follow it. For each case main builds an
// archive, serveRelease puts it and its checksum list on the server, and measure repeats
// timeInstall at a given sending rate and prints the medians. The status callback and the server
// stamp their moments with the same clock, which is what lets them be subtracted. A failed
// install, a missing status or a failed write ends the program.
const QString release = "4.3-stable";
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";
// Built from release, so it must stay below it: globals in one source file are initialised from
// top to bottom.
const QString programName = "Godot_v" + release + "_linux.x86_64";

struct Statuses
{
    QList<QPair<QString, Clock::time_point>> seen;

    // Gives the first time the text was shown, if it came more than once. The match is exact, so a
    // reworded status in the installer ends the benchmark here.
    Clock::time_point at(const QString& status) const
    {
        for (const auto& [text, when] : seen)
            if (text == status)
                return when;
        qFatal("the install never showed \"%s\"", qPrintable(status));
    }
};

// Negative when "to" is the earlier moment.
double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Round
{
    // From the moment the last byte had left the server's socket, and from the moment the socket took it.
    double toChecking = 0;
    double toUnpacking = 0;
    double fromTakenToUnpacking = 0;
    double megabytesPerSecond = 0;
};

Round timeInstall(RangeServer& server, const BenchArchive::Made& made, qint64 archiveSize)
{
    // Every round starts without the engine folder of the round before. The sync then writes out
    // pending file data, so that this disk work does not fall into the timed install.
    QDir(EngineSpec(release).folder()).removeRecursively();
    ::sync();
    Statuses statuses;
    // Holds statuses by reference, which is sound because waitFor returns only after the install
    // has finished.
    const StatusCallback status = [&statuses](const QString& text) { statuses.seen.append({ text, Clock::now() }); };
    const QString error
        = QCoro::waitFor(BenchArchive::install(EngineSpec(release), CodeHost { "http", server.host() }, status));
    if (!error.isEmpty())
        qFatal("the install failed: %s", qPrintable(error));
    // Runs after the install has ended, so checking the program adds nothing to the times.
    BenchArchive::expectInstalled(EngineSpec(release).folder() + '/' + programName, made);
    const Clock::time_point lastByte = server.lastByteSent();
    const Clock::time_point unpacking = statuses.at("Unpacking the engine");
    // Counts from the "Downloading" status, so the time to request the archive is part of the
    // transfer.
    const double transferSeconds = millisecondsBetween(statuses.at("Downloading Godot " + release), lastByte) / 1000;
    // The values fill Round by position and must follow the order of its fields. The speed is in
    // decimal megabytes: 100,000,000 bytes in 0.5 s give 200 MB/s.
    return { millisecondsBetween(lastByte, statuses.at("Checking the download")),
             millisecondsBetween(lastByte, unpacking), millisecondsBetween(server.lastByteTaken(), unpacking),
             static_cast<double>(archiveSize) / 1e6 / transferSeconds };
}

void measure(RangeServer& server, const QString& label, const BenchArchive::Made& made, qint64 archiveSize, qint64 rate,
             int rounds)
{
    // The rate is in bytes per second; main passes 0 for full speed.
    server.setRate(rate);
    QList<double> toChecking, toUnpacking, fromTaken, speeds;
    for (int round = 1; round <= rounds; ++round) {
        const Round timed = timeInstall(server, made, archiveSize);
        std::printf("%s round %d: %.0f MB/s; last byte to \"Checking the download\" %.1f ms, to \"Unpacking the "
                    "engine\" %.1f ms (%.1f ms from when the server's socket took it); installed program verified\n",
                    qPrintable(label), round, timed.megabytesPerSecond, timed.toChecking, timed.toUnpacking,
                    timed.fromTakenToUnpacking);
        // Shows each round as it ends, even when the output goes to a pipe or a file, where it
        // would otherwise be buffered.
        std::fflush(stdout);
        toChecking.append(timed.toChecking);
        toUnpacking.append(timed.toUnpacking);
        fromTaken.append(timed.fromTakenToUnpacking);
        speeds.append(timed.megabytesPerSecond);
    }
    std::printf("%s, %d rounds: last byte to \"Unpacking the engine\" median %.1f ms (%.1f..%.1f; target at most 20 "
                "ms), to \"Checking the download\" median %.1f ms; from when the server's socket took the last byte "
                "median %.1f ms (%.1f..%.1f); transfer median %.0f MB/s\n",
                qPrintable(label), rounds, BenchFigures::median(toUnpacking), BenchFigures::minimum(toUnpacking),
                BenchFigures::maximum(toUnpacking), BenchFigures::median(toChecking), BenchFigures::median(fromTaken),
                BenchFigures::minimum(fromTaken), BenchFigures::maximum(fromTaken), BenchFigures::median(speeds));
    std::fflush(stdout);
}

// The archive must be complete before this call, since its digest is computed here. Both cases use
// the same file names and routes, so the list has to be written anew for each.
void serveRelease(RangeServer& server, const QString& zip, const QString& folder)
{
    const QString zipName = EngineSpec(release).zipName();
    const QString list = folder + "/SHA512-SUMS.txt";
    QFile file(list);
    // One line in the form sha512sum prints: the digest, two spaces, the file name.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(EngineInstaller::sha512(zip).toLatin1() + "  " + zipName.toUtf8() + '\n') < 0)
        qFatal("cannot write %s", qPrintable(list));
    server.route(releases + "SHA512-SUMS.txt", list);
    server.route(releases + zipName, zip);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the server and so destroyed after it: the files outlive the server that
    // sends them.
    QTemporaryDir folder;
    BenchArchive::useHomeIn(folder);
    QCoreApplication application(argc, argv);

    RangeServer server;
    struct Case
    {
        QString label;
        qint64 programSize;
        BenchArchive::Content content;
        int rounds;
    };
    const QList<Case> cases { { "100 MB", 100'000'000, BenchArchive::Content::programLike, 7 },
                              { "1 GB", 1'000'000'000, BenchArchive::Content::randomStored, 3 } };
    for (const Case& each : cases) {
        const QString zip = folder.filePath("engine.zip");
        const BenchArchive::Made made
            = BenchArchive::write(zip, folder.filePath("staging"), programName, each.programSize, each.content);
        // Taken from the file, because a deflated archive's size differs from the program's, and
        // the speed must count the bytes sent.
        const qint64 archiveSize = QFileInfo(zip).size();
        // The unpacked original is not needed for the rounds, and removing it frees up to 1 GB of
        // disk.
        QFile::remove(made.program);
        serveRelease(server, zip, folder.path());
        std::printf("%s: a %.1f MB archive of a %.1f MB program\n", qPrintable(each.label),
                    static_cast<double>(archiveSize) / 1e6, static_cast<double>(each.programSize) / 1e6);
        measure(server, each.label + " at full speed", made, archiveSize, 0, each.rounds);
        // At this rate 1 GB takes about ten seconds, so it gets one round. The 100 MB program is
        // not above 1e8 bytes and gets three.
        measure(server, each.label + " at 100 MB/s", made, archiveSize, 100'000'000, each.programSize > 1e8 ? 1 : 3);
    }
    return 0;
}
