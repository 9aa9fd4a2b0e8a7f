// A whole engine install from a loopback server (checksum list, archive, digest, unpack) with EngineInstaller::install,
// against `curl -s -o`, `openssl dgst -sha512` and `bsdtar -x -f` on the same archive from the same server, run in
// turn. The archive is like the official one: a 100 MB program of program-like bytes, deflated to about 28 %. Each
// round checks the installed program's bytes. Target: at most 1.10 times the three tools' total (median of the
// rounds' ratios).

#include "BenchArchive.h"
#include "BenchFigures.h"
#include "HttpTestServer.h"
#include "downloads/CodeHost.h"
#include "engine/EngineInstaller.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace {

const QString release = "4.3-stable";
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";
const QString programName = "Godot_v" + release + "_linux.x86_64";
constexpr qint64 programSize = 100'000'000;
constexpr int rounds = 7;

double seconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

struct ToolRun
{
    double seconds = 0;
    QByteArray output;
};

// Runs a tool to its end, as the launcher runs the archive tool: with the UTF-8 locale.
ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    tool.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), qPrintable(tool.errorString() + tool.readAllStandardError()));
    return { seconds(clock), tool.readAllStandardOutput() };
}

QString openSslDigest(const QByteArray& output)
{
    return QString::fromLatin1(output.split(' ').value(0));
}

// Each measurement starts with nothing of the last one waiting to be written to disk, and writes into empty folders.
void startClean(const QStringList& folders)
{
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
    ::sync();
}

double timeOurs(const CodeHost& codeHost, const BenchArchive::Made& made)
{
    startClean({ EngineSpec(release).folder() });
    QElapsedTimer clock;
    clock.start();
    const QString error = QCoro::waitFor(BenchArchive::install(EngineSpec(release), codeHost));
    const double elapsed = seconds(clock);
    if (!error.isEmpty())
        qFatal("the install failed: %s", qPrintable(error));
    BenchArchive::expectInstalled(EngineSpec(release).folder() + '/' + programName, made);
    return elapsed;
}

struct ToolTimes
{
    double curl = 0;
    double openssl = 0;
    double bsdtar = 0;
    double total() const { return curl + openssl + bsdtar; }
};

ToolTimes timeTools(const QUrl& archive, const QString& expected, const QString& work, const BenchArchive::Made& made)
{
    const QString zip = work + "/godot.zip";
    const QString unpacked = work + "/unpacked";
    startClean({ work });
    QDir().mkpath(unpacked);
    ToolTimes times;
    times.curl = runTool("curl", { "-s", "-o", zip, archive.toString() }).seconds;
    const ToolRun digest = runTool("openssl", { "dgst", "-sha512", "-r", zip });
    times.openssl = digest.seconds;
    if (openSslDigest(digest.output) != expected)
        qFatal("curl's download does not match the checksum");
    times.bsdtar = runTool("/usr/bin/bsdtar", { "-x", "-f", zip, "-C", unpacked }).seconds;
    BenchArchive::expectInstalled(unpacked + '/' + programName, made);
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    BenchArchive::useHomeIn(folder);
    QCoreApplication application(argc, argv);

    const QString zipName = EngineSpec(release).zipName();
    const QString zip = folder.filePath(zipName);
    const BenchArchive::Made made = BenchArchive::write(zip, folder.filePath("staging"), programName, programSize,
                                                        BenchArchive::Content::programLike);
    const QString expected = openSslDigest(runTool("openssl", { "dgst", "-sha512", "-r", zip }).output);

    HttpTestServer server;
    server.serve(releases + "SHA512-SUMS.txt", { .body = expected.toLatin1() + "  " + zipName.toUtf8() + '\n' });
    server.serve(releases + zipName, { .file = zip });
    const CodeHost codeHost { "http", server.host() };
    std::printf("archive %s: %.1f MB holding a %.1f MB program (%.1f %%)\n", qPrintable(zipName),
                static_cast<double>(QFileInfo(zip).size()) / 1e6, static_cast<double>(programSize) / 1e6,
                100.0 * static_cast<double>(QFileInfo(zip).size()) / static_cast<double>(programSize));

    QList<double> ours, theirs, ratios;
    for (int round = 1; round <= rounds; ++round) {
        // Each goes first in every other round.
        double mine = 0;
        ToolTimes tools;
        if (round % 2) {
            mine = timeOurs(codeHost, made);
            tools = timeTools(server.url(releases + zipName), expected, folder.filePath("tools"), made);
        } else {
            tools = timeTools(server.url(releases + zipName), expected, folder.filePath("tools"), made);
            mine = timeOurs(codeHost, made);
        }
        ours.append(mine);
        theirs.append(tools.total());
        ratios.append(mine / tools.total());
        std::printf("round %d: EngineInstaller::install %.3f s; curl %.3f + openssl %.3f + bsdtar %.3f = %.3f s; "
                    "ratio %.3f; both programs verified\n",
                    round, mine, tools.curl, tools.openssl, tools.bsdtar, tools.total(), ratios.last());
        std::fflush(stdout);
    }
    std::printf("engine install, %d rounds: ours median %.3f s (min %.3f); tools median %.3f s (min %.3f)\n", rounds,
                BenchFigures::median(ours), BenchFigures::minimum(ours), BenchFigures::median(theirs),
                BenchFigures::minimum(theirs));
    std::printf("ratio ours/tools within each round: median %.3f (%.3f..%.3f; target at most 1.10)\n",
                BenchFigures::median(ratios), BenchFigures::minimum(ratios), BenchFigures::maximum(ratios));
    return 0;
}
