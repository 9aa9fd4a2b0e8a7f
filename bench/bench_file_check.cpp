// The size check before every Play on a game of 10,000 files (InstallChecker::bySize: reading the manifest and
// looking at every listed file, in the page cache), and the content check of the settings sheet on the same files
// (InstallChecker::byContent, CRC-32 of every byte). Target: the size check at most 50 ms.

#include "BenchFigures.h"
#include "base/LauncherFolder.h"
#include "core/InstallChecker.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int fileCount = 10'000;
constexpr int rounds = 21;
constexpr int contentRounds = 5;

double milliseconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Sizes from 100 bytes to 20 kB in 100 folders of two levels, as a game's assets lie.
qint64 writeGame(const QString& game)
{
    QRandomGenerator random(10'000);
    QList<ManifestEntry> entries;
    qint64 bytes = 0;
    for (int file = 0; file < fileCount; ++file) {
        const QString path
            = QString("godot-tarvel-main/assets/%1/%2/item-%3.tres").arg(file / 1000).arg(file / 100).arg(file);
        QByteArray content(100 + random.bounded(19'900), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        const QString full = game + '/' + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile out(full);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(full));
        entries.append({ path, content.size(), Crc32::of(content) });
        bytes += content.size();
    }
    if (!InstallManifest(entries).write(game))
        qFatal("cannot write the manifest");
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("cannot create a temporary folder");
    // The launcher folder of a home of its own, before anything asks where it is.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication application(argc, argv);
    const QString game = LauncherFolder::game();
    const qint64 bytes = writeGame(game);
    const QList<InstalledPart> parts { { InstalledPart::Kind::game, game, {} } };
    std::printf("%d files, %.1f MB, manifest %.0f kB\n", fileCount, bytes / 1e6,
                QFileInfo(LauncherFolder::manifestOf(game)).size() / 1e3);

    // Once before the rounds, so that every round finds the folders in the cache as a second Play does.
    if (InstallChecker::bySize(parts).files != fileCount)
        qFatal("the manifest does not list every file");
    QList<double> sizeChecks, manifestReads;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<InstallManifest> manifest = InstallManifest::of(game);
        manifestReads.append(milliseconds(clock));
        clock.start();
        const InstallChecker::Finding finding = InstallChecker::bySize(parts);
        sizeChecks.append(milliseconds(clock));
        if (!manifest || finding.files != fileCount || finding.damagedFiles != 0)
            qFatal("the check did not find the files intact");
    }
    std::printf("size check: min %.1f ms, median %.1f ms (target at most 50 ms); of which reading the manifest: "
                "median %.1f ms\n",
                BenchFigures::minimum(sizeChecks), BenchFigures::median(sizeChecks),
                BenchFigures::median(manifestReads));

    QList<double> contentChecks;
    for (int round = 0; round < contentRounds; ++round) {
        InstallChecker::Progress progress;
        QElapsedTimer clock;
        clock.start();
        const std::optional<InstallChecker::Finding> finding = InstallChecker::byContent(parts, progress);
        contentChecks.append(milliseconds(clock));
        if (!finding || finding->damagedFiles != 0)
            qFatal("the content check did not find the files intact");
    }
    const double median = BenchFigures::median(contentChecks);
    std::printf("content check: min %.0f ms, median %.0f ms, %.0f MB/s by the median\n",
                BenchFigures::minimum(contentChecks), median, bytes / 1e3 / median);
    return 0;
}
