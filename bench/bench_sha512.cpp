// The SHA-512 digest of a 1 GB file already in the page cache: EngineInstaller::sha512 and ArchiveDigest (as it reads
// the kept part of a resumed download) against `openssl dgst -sha512`, run in turn. Target: each at most 1.05 times
// openssl's time, with the same digest.

#include "BenchFigures.h"
#include "engine/ArchiveDigest.h"
#include "engine/EngineInstaller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Writes a pseudo-random file, reads it back once, then times three ways of hashing it:
// EngineInstaller::sha512, ArchiveDigest and an openssl child process. The three timing functions
// share one signature and return a Timed, so main can run them from an array in an order that
// rotates with the round. Each round's digests must agree before its times count, and a mismatch
// ends the program. Results are kept as ratios to openssl's time in the same round, and the
// closing line gives their median and range.
constexpr qint64 fileSize = 1'000'000'000;
// The file size is no multiple of this: 238 whole pieces make 998,244,352 bytes, and a last one of
// 1,755,648 completes the file.
constexpr qint64 pieceSize = 4 * 1024 * 1024;
constexpr int rounds = 5;

void writePseudoRandomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator random(512);
    std::vector<quint32> piece(pieceSize / sizeof(quint32));
    for (qint64 written = 0; written < fileSize; written += pieceSize) {
        random.fillRange(piece.data(), static_cast<qsizetype>(piece.size()));
        // Cuts the last piece short, so that the file is exactly fileSize bytes; digestOfKeptFile
        // passes that same constant as the size to hash.
        const qint64 length = std::min(pieceSize, fileSize - written);
        if (file.write(reinterpret_cast<const char*>(piece.data()), length) != length)
            qFatal("cannot write %s", qPrintable(path));
    }
}

// Reads the file once, so that both digests read it from memory.
void readIntoPageCache(const QString& path)
{
    QFile file(path);
    QByteArray piece(pieceSize, Qt::Uninitialized);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    // read() gives 0 at the end of the file and -1 on an error, and both end the loop.
    while (file.read(piece.data(), piece.size()) > 0) { }
}

double seconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

struct Timed
{
    double seconds = 0;
    QString digest;
};

Timed timeOurs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    const QString digest = EngineInstaller::sha512(path);
    return { seconds(clock), digest };
}

// The path is taken by value because a coroutine keeps its own copy of such parameters; a
// reference could dangle once the coroutine suspends.
QCoro::Task<QString> digestOfKeptFile(QString path, qint64 size)
{
    ArchiveDigest digest;
    digest.begin(path, size);
    const ArchiveDigest::Result result = co_await digest.finish(CancelToken());
    co_return result.hex;
}

Timed timeFollower(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    // waitFor runs an event loop until the task is done, which is why main creates the
    // QCoreApplication first.
    const QString digest = QCoro::waitFor(digestOfKeptFile(path, fileSize));
    return { seconds(clock), digest };
}

// "-r" prints the digest first, as sha512sum does.
Timed timeOpenssl(const QString& path)
{
    QProcess openssl;
    QElapsedTimer clock;
    clock.start();
    // The clock is already running, so openssl's time includes starting its process.
    openssl.start("openssl", { "dgst", "-sha512", "-r", path });
    // -1 waits without a time limit. A program that cannot be started makes waitForFinished return
    // false.
    if (!openssl.waitForFinished(-1) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        qFatal("openssl failed: %s", qPrintable(openssl.errorString()));
    // Taken before the output is parsed, so that the parsing is not counted.
    const double elapsed = seconds(clock);
    return { elapsed, QString::fromLatin1(openssl.readAllStandardOutput().split(' ').value(0)) };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot create a temporary folder");
    const QString path = folder.filePath("1GB.bin");
    writePseudoRandomFile(path);
    readIntoPageCache(path);

    QList<double> ours, followers, theirs;
    for (int round = 1; round <= rounds; ++round) {
        // Each goes first in turn, so that none always finds another's leftovers in the caches.
        const std::array<std::function<Timed(const QString&)>, 3> runs { timeOurs, timeFollower, timeOpenssl };
        std::array<Timed, 3> timed;
        for (int turn = 0; turn < 3; ++turn) {
            // Round 1 runs indices 1, 2, 0, round 2 runs 2, 0, 1, and round 3 runs 0, 1, 2.
            const int which = (round + turn) % 3;
            // Stored by function and not by turn, so the names bound below fit whatever the order
            // was.
            timed[which] = runs[which](path);
        }
        const auto& [mine, follower, openssl] = timed;
        if (mine.digest != openssl.digest || follower.digest != openssl.digest)
            qFatal("the digests differ: %s and %s against openssl's %s", qPrintable(mine.digest),
                   qPrintable(follower.digest), qPrintable(openssl.digest));
        // Dividing within the round cancels slowness that all three shared: 2.1 s against 2.0 s
        // gives 1.05.
        ours.append(mine.seconds / openssl.seconds);
        followers.append(follower.seconds / openssl.seconds);
        theirs.append(openssl.seconds);
        std::printf("round %d: EngineInstaller::sha512 %.3f s (%.0f MB/s), ArchiveDigest %.3f s (%.0f MB/s), openssl "
                    "dgst %.3f s (%.0f MB/s); ratios %.3f and %.3f; digests agree\n",
                    round, mine.seconds, fileSize / mine.seconds / 1e6, follower.seconds,
                    fileSize / follower.seconds / 1e6, openssl.seconds, fileSize / openssl.seconds / 1e6, ours.last(),
                    followers.last());
    }
    // The target is only printed beside the figures; missing it leaves the exit code at 0.
    std::printf("1 GB SHA-512, %d rounds, ratios to openssl within each round: EngineInstaller::sha512 median %.3f "
                "(%.3f..%.3f), ArchiveDigest median %.3f (%.3f..%.3f); target at most 1.05; openssl median %.3f s\n",
                rounds, BenchFigures::median(ours), BenchFigures::minimum(ours), BenchFigures::maximum(ours),
                BenchFigures::median(followers), BenchFigures::minimum(followers), BenchFigures::maximum(followers),
                BenchFigures::median(theirs));
    return 0;
}
