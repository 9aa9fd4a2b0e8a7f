// The SHA-512 digest of a 1 GB file already in the page cache: EngineInstaller::sha512 against `openssl dgst -sha512`,
// run in turn. Target: at most 1.05 times openssl's time, with the same digest.

#include "BenchFigures.h"
#include "engine/EngineInstaller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 fileSize = 1'000'000'000;
constexpr qint64 pieceSize = 4 * 1024 * 1024;
constexpr int rounds = 5;

void writePseudoRandomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QRandomGenerator random(512);
    std::vector<quint32> piece(pieceSize / sizeof(quint32));
    for (qint64 written = 0; written < fileSize; written += pieceSize) {
        random.fillRange(piece.data(), static_cast<qsizetype>(piece.size()));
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

// "-r" prints the digest first, as sha512sum does.
Timed timeOpenssl(const QString& path)
{
    QProcess openssl;
    QElapsedTimer clock;
    clock.start();
    openssl.start("openssl", { "dgst", "-sha512", "-r", path });
    if (!openssl.waitForFinished(-1) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        qFatal("openssl failed: %s", qPrintable(openssl.errorString()));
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

    QList<double> ours, theirs;
    for (int round = 1; round <= rounds; ++round) {
        // Each goes first in every other round, so that neither always finds the other's leftovers in the caches.
        Timed mine, openssl;
        if (round % 2) {
            mine = timeOurs(path);
            openssl = timeOpenssl(path);
        } else {
            openssl = timeOpenssl(path);
            mine = timeOurs(path);
        }
        if (mine.digest != openssl.digest)
            qFatal("the digests differ: %s against openssl's %s", qPrintable(mine.digest), qPrintable(openssl.digest));
        ours.append(mine.seconds);
        theirs.append(openssl.seconds);
        std::printf("round %d: EngineInstaller::sha512 %.3f s (%.0f MB/s), openssl dgst %.3f s (%.0f MB/s), "
                    "ratio %.3f, digests agree\n",
                    round, mine.seconds, fileSize / mine.seconds / 1e6, openssl.seconds,
                    fileSize / openssl.seconds / 1e6, mine.seconds / openssl.seconds);
    }
    std::printf("1 GB SHA-512: ours min %.3f s median %.3f s; openssl min %.3f s median %.3f s\n",
                BenchFigures::minimum(ours), BenchFigures::median(ours), BenchFigures::minimum(theirs),
                BenchFigures::median(theirs));
    std::printf("ratio ours/openssl: %.3f by the minimum, %.3f by the median (target at most 1.05)\n",
                BenchFigures::minimum(ours) / BenchFigures::minimum(theirs),
                BenchFigures::median(ours) / BenchFigures::median(theirs));
    return 0;
}
