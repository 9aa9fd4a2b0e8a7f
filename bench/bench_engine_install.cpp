// A whole engine install from a loopback server (checksum list, 100 MB archive, digest, unpack) with
// EngineInstaller::install, against `curl -s -o`, `openssl dgst -sha512` and `bsdtar -x -f` on the same archive from
// the same server, run in turn. Target: at most 1.10 times the three tools' total.

#include "BenchFigures.h"
#include "HttpTestServer.h"
#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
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
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

const QString release = "4.3-stable";
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";
constexpr qint64 paddingSize = 100'000'000;
constexpr qint64 writePiece = 4 * 1024 * 1024;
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

// Like the official single-file Linux archive: one large program. Here it is this benchmark's own program followed by
// pseudo-random bytes, which do not compress.
void writeEngineArchive(const QString& zip, const QString& staging)
{
    const QString program = staging + '/' + "Godot_v" + release + "_linux.x86_64";
    QDir().mkpath(staging);
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
        qFatal("cannot stage %s", qPrintable(program));
    QFile file(program);
    if (!file.open(QIODevice::Append))
        qFatal("cannot write %s", qPrintable(program));
    QRandomGenerator random(100);
    std::vector<quint32> piece(writePiece / sizeof(quint32));
    for (qint64 written = 0; written < paddingSize; written += writePiece) {
        random.fillRange(piece.data(), static_cast<qsizetype>(piece.size()));
        const qint64 length = std::min(writePiece, paddingSize - written);
        if (file.write(reinterpret_cast<const char*>(piece.data()), length) != length)
            qFatal("cannot write %s", qPrintable(program));
    }
    file.close();
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    runTool("/usr/bin/bsdtar", { "--format", "zip", "-cf", zip, "-C", staging, QFileInfo(program).fileName() });
}

QCoro::Task<QString> installEngine(CodeHost codeHost)
{
    EngineInstaller engines(std::move(codeHost));
    const ProgressCallback ignoreProgress = [](qint64, qint64, double) {};
    const LineCallback ignoreText = [](const QString&) {};
    try {
        co_await engines.install(EngineSpec(release), ignoreProgress, ignoreText, ignoreText, CancelToken());
        co_return QString();
    } catch (const SetupError& failure) {
        co_return failure.message;
    } catch (const PlatformError& failure) {
        co_return failure.description;
    } catch (const Cancelled&) {
        co_return QStringLiteral("cancelled");
    }
}

// Each measurement starts with nothing of the last one waiting to be written to disk, and writes into empty folders.
void startClean(const QStringList& folders)
{
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
    ::sync();
}

double timeOurs(const CodeHost& codeHost, const QString& program, qint64 programSize)
{
    startClean({ EngineSpec(release).folder() });
    QElapsedTimer clock;
    clock.start();
    const QString error = QCoro::waitFor(installEngine(codeHost));
    const double elapsed = seconds(clock);
    if (!error.isEmpty())
        qFatal("the install failed: %s", qPrintable(error));
    if (QFileInfo(program).size() != programSize)
        qFatal("the installed program %s is not complete", qPrintable(program));
    return elapsed;
}

struct ToolTimes
{
    double curl = 0;
    double openssl = 0;
    double bsdtar = 0;
    double total() const { return curl + openssl + bsdtar; }
};

ToolTimes timeTools(const QUrl& archive, const QString& expected, const QString& work, qint64 programSize)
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
    if (QFileInfo(unpacked + "/Godot_v" + release + "_linux.x86_64").size() != programSize)
        qFatal("bsdtar's program is not complete");
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // The launcher's folders follow these, so they point into a temporary folder before anything reads them.
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot create a temporary folder");
    const QString home = folder.filePath("home");
    QDir().mkpath(home + "/.local/share");
    QDir().mkpath(folder.filePath("tmp"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("TMPDIR", folder.filePath("tmp").toUtf8());
    QCoreApplication application(argc, argv);

    const QString zipName = EngineSpec(release).zipName();
    const QString zip = folder.filePath(zipName);
    writeEngineArchive(zip, folder.filePath("staging"));
    const qint64 programSize = QFileInfo(folder.filePath("staging/Godot_v" + release + "_linux.x86_64")).size();
    const QString expected = openSslDigest(runTool("openssl", { "dgst", "-sha512", "-r", zip }).output);

    HttpTestServer server;
    server.serve(releases + "SHA512-SUMS.txt", { .body = expected.toLatin1() + "  " + zipName.toUtf8() + '\n' });
    server.serve(releases + zipName, { .file = zip });
    const CodeHost codeHost { "http", server.host() };
    const QString program = EngineSpec(release).folder() + "/Godot_v" + release + "_linux.x86_64";
    std::printf("archive %s: %.1f MB\n", qPrintable(zipName), static_cast<double>(QFileInfo(zip).size()) / 1e6);

    QList<double> ours, theirs;
    for (int round = 1; round <= rounds; ++round) {
        // Each goes first in every other round.
        double mine = 0;
        ToolTimes tools;
        if (round % 2) {
            mine = timeOurs(codeHost, program, programSize);
            tools = timeTools(server.url(releases + zipName), expected, folder.filePath("tools"), programSize);
        } else {
            tools = timeTools(server.url(releases + zipName), expected, folder.filePath("tools"), programSize);
            mine = timeOurs(codeHost, program, programSize);
        }
        ours.append(mine);
        theirs.append(tools.total());
        std::printf("round %d: EngineInstaller::install %.3f s; curl %.3f + openssl %.3f + bsdtar %.3f = %.3f s; "
                    "ratio %.3f\n",
                    round, mine, tools.curl, tools.openssl, tools.bsdtar, tools.total(), mine / tools.total());
    }
    std::printf("engine install: ours min %.3f s median %.3f s; tools min %.3f s median %.3f s\n",
                BenchFigures::minimum(ours), BenchFigures::median(ours), BenchFigures::minimum(theirs),
                BenchFigures::median(theirs));
    std::printf("ratio ours/tools: %.3f by the minimum, %.3f by the median (target at most 1.10)\n",
                BenchFigures::minimum(ours) / BenchFigures::minimum(theirs),
                BenchFigures::median(ours) / BenchFigures::median(theirs));
    return 0;
}
