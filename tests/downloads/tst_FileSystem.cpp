#include "TestMain.h"
#include "base/PlatformError.h"
#include "downloads/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>
#include <unistd.h>

class TestFileSystem : public QObject
{
    Q_OBJECT
private slots:
    void aFolderIsMadeWhileItsEmptyParentIsRemoved();
};

namespace {

using Clock = std::chrono::steady_clock;

void spinFor(Clock::duration span)
{
    const Clock::time_point until = Clock::now() + span;
    while (Clock::now() < until) { }
}

} // namespace

// The end of a run removes the launcher's folder when it is empty, while another thread may be making a folder in it.
// Each round removes the parent once, at a moment that moves across the making of the folder.
void TestFileSystem::aFolderIsMadeWhileItsEmptyParentIsRemoved()
{
    QTemporaryDir home;
    const QString parent = home.filePath("Tarvel");
    const QString folder = parent + "/Logs";
    const QByteArray parentPath = QFile::encodeName(parent);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> offsetNs(0, 20'000);
    for (int round = 0; round < 3000; ++round) {
        QVERIFY(QDir().mkpath(parent));
        std::atomic<bool> go = false;
        const Clock::duration offset = std::chrono::nanoseconds(offsetNs(random));
        std::thread remover([&] {
            while (!go) { }
            spinFor(offset);
            // Removes the parent once, unless the folder made in it keeps it.
            while (::rmdir(parentPath.constData()) != 0 && errno != ENOTEMPTY) { }
        });
        go = true;
        QString failure;
        try {
            FileSystem::createFolder(folder);
        } catch (const PlatformError& error) {
            failure = error.description;
        }
        remover.join();
        QVERIFY2(failure.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(failure)));
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(QString("round %1").arg(round)));
        QVERIFY(QDir().rmdir(folder));
    }
}

TARVEL_TEST_MAIN(TestFileSystem)
#include "tst_FileSystem.moc"
