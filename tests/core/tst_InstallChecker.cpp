/*
 * Checks how installed parts are compared with their manifests, by file size and by content, and
 * which parts a project uses. The tests share the launcher folder on disk: before each test
 * function and each data row, init() puts back one game and one engine with their manifests. A row
 * then damages the game's folder through its own function, and both checks must report the
 * expected counts. Other tests cover a missing manifest, the progress counters, a stop request and
 * the list of parts in use.
 */
#include "GameServer.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/InstallChecker.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

const Archives::Files gameFiles {
    { "godot-tarvel-main/project.godot", "config_version=5\n" },
    { "godot-tarvel-main/scenes/main.tscn", "[gd_scene load_steps=2]\n" },
    { "godot-tarvel-main/scenes/unit.tscn", "[gd_scene load_steps=3]\n" },
    { "godot-tarvel-main/music/theme.ogg", QByteArray(300'000, 'm') },
    { "godot-tarvel-main/empty.txt", {} },
};
const Archives::Files engineFiles {
    { "Godot_v4.3-stable_linux.x86_64", QByteArray(100'000, 'g') },
};

using Damage = std::function<void(const QString& game)>;

QString game()
{
    return LauncherFolder::game();
}

QString engine()
{
    return LauncherFolder::engines() + "/4.3-stable";
}

// Lists each file with its path relative to the folder, its size and its CRC-32, so a fresh
// install matches its manifest exactly. A failed QVERIFY here leaves this helper, not the test
// that called it.
void install(const QString& folder, const Archives::Files& files)
{
    QList<ManifestEntry> entries;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        TestFiles::write(folder + '/' + file.key(), *file);
        entries.append({ file.key(), file->size(), Crc32::of(*file) });
    }
    QVERIFY(InstallManifest(entries).write(folder));
}

// The game must come first: findsWhatIsDamaged() takes parts().first() as the damaged part.
QList<InstalledPart> parts()
{
    return { { InstalledPart::Kind::game, game(), {} }, { InstalledPart::Kind::engine, engine(), {} } };
}

// Adds up the sizes as installed, 300,065 bytes for the game and 100,000 for the engine, whatever
// a test has since done to the disk.
qint64 listedBytes()
{
    qint64 bytes = 0;
    for (const Archives::Files& files : { gameFiles, engineFiles })
        for (const QByteArray& content : files)
            bytes += content.size();
    return bytes;
}

// A copy of the game's folder outside the launcher folder, for links to point at.
QString copyOutside(const QTemporaryDir& outside, const QString& relative)
{
    const QString copy = outside.filePath(relative);
    // The added slash keeps a folder name from matching a longer name that begins with it; the
    // equality covers a single file.
    for (auto file = gameFiles.cbegin(); file != gameFiles.cend(); ++file)
        if (file.key().startsWith(relative + '/') || file.key() == relative)
            TestFiles::write(outside.filePath(file.key()), *file);
    return copy;
}

} // namespace

class TestInstallChecker : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void findsWhatIsDamaged_data();
    void findsWhatIsDamaged();
    void withoutManifestThereIsNothingToCompare();
    void contentCheckCountsItsProgress();
    void contentCheckStopsWhenAsked();
    void partsInUse();
};

void TestInstallChecker::init()
{
    TestFiles::clearLauncherFolder();
    install(game(), gameFiles);
    install(engine(), engineFiles);
}

void TestInstallChecker::findsWhatIsDamaged_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<int>("damagedBySize");
    QTest::addColumn<int>("damagedByContent");
    const QString main = "/godot-tarvel-main/scenes/main.tscn";
    QTest::newRow("intact") << Damage([](const QString&) {}) << 0 << 0;
    QTest::newRow("truncated") << Damage([](const QString& game) {
        QFile::resize(game + "/godot-tarvel-main/music/theme.ogg", 1000);
    }) << 1 << 1;
    QTest::newRow("removed") << Damage([main](const QString& game) { QFile::remove(game + main); }) << 1 << 1;
    QTest::newRow("grown") << Damage([](const QString& game) {
        TestFiles::write(game + "/godot-tarvel-main/empty.txt", "x");
    }) << 1 << 1;
    QTest::newRow("one byte changed") << Damage([](const QString& game) {
        QFile file(game + "/godot-tarvel-main/music/theme.ogg");
        // ReadWrite keeps the existing bytes, where WriteOnly alone would empty the file. One 'm'
        // becomes 'M' at offset 150,000 and the size stays 300,000, so the size check finds
        // nothing.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(150'000);
        file.write("M");
    }) << 0 << 1;
    // Files that the manifest does not list are no damage.
    QTest::newRow("files the game and its import wrote") << Damage([](const QString& game) {
        TestFiles::write(game + "/godot-tarvel-main/.godot/imported/theme.ogg-1234.oggvorbisstr", "cache");
        TestFiles::write(game + "/godot-tarvel-main/standin-play-args.txt", "--path\n");
        TestFiles::write(game + "/godot-tarvel-main/scenes/main.tscn.uid", "uid://abc\n");
    }) << 0 << 0;
    QTest::newRow("a link to an intact copy") << Damage([main](const QString& game) {
        // Static, so that the folder outlives this function; a local one would be deleted on
        // return and leave a link to nothing, which is a different case.
        static QTemporaryDir outside;
        QFile::remove(game + main);
        QVERIFY(QFile::link(copyOutside(outside, "godot-tarvel-main/scenes/main.tscn"), game + main));
    }) << 1 << 1;
    QTest::newRow("a folder on the way that is a link to an intact copy") << Damage([](const QString& game) {
        static QTemporaryDir outside;
        QDir(game + "/godot-tarvel-main/scenes").removeRecursively();
        // Both files in scenes are now reached through the link, so two count as damaged although
        // their bytes are right.
        QVERIFY(QFile::link(copyOutside(outside, "godot-tarvel-main/scenes"), game + "/godot-tarvel-main/scenes"));
    }) << 2 << 2;
    QTest::newRow("the part's own folder a link to an intact copy") << Damage([](const QString& game) {
        static QTemporaryDir outside;
        // The real folder has to go first, because QFile::link() does not replace an existing
        // path. The link's target holds godot-tarvel-main itself, so all five listed paths still
        // resolve, yet all five count as damaged.
        QDir(game).removeRecursively();
        copyOutside(outside, "godot-tarvel-main");
        QVERIFY(QFile::link(outside.path(), game));
    }) << 5 << 5;
    QTest::newRow("a folder in place of a file") << Damage([main](const QString& game) {
        QFile::remove(game + main);
        QDir().mkpath(game + main);
    }) << 1 << 1;
    QTest::newRow("a FIFO in place of a file") << Damage([main](const QString& game) {
        QFile::remove(game + main);
        // Opening a FIFO for reading normally blocks until a writer comes, so a content check that
        // did so would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(game + main).constData(), 0600), 0);
    }) << 1 << 1;
}

void TestInstallChecker::findsWhatIsDamaged()
{
    QFETCH(Damage, damage);
    QFETCH(int, damagedBySize);
    QFETCH(int, damagedByContent);
    damage(game());
    // Six files are listed, and the count stays six in every row: removed or replaced files are
    // counted too.
    const qint64 listed = gameFiles.size() + engineFiles.size();
    const InstallChecker::Finding bySize = InstallChecker::bySize(parts());
    QCOMPARE(bySize.files, listed);
    QCOMPARE(bySize.damagedFiles, damagedBySize);
    // Only the game's folder was touched.
    QCOMPARE(bySize.damaged, damagedBySize ? QList<InstalledPart> { parts().first() } : QList<InstalledPart>());
    InstallChecker::Progress progress;
    const std::optional<InstallChecker::Finding> byContent = InstallChecker::byContent(parts(), progress);
    QVERIFY(byContent);
    QCOMPARE(byContent->files, listed);
    QCOMPARE(byContent->damagedFiles, damagedByContent);
    QCOMPARE(byContent->damaged, damagedByContent ? QList<InstalledPart> { parts().first() } : QList<InstalledPart>());
}

void TestInstallChecker::withoutManifestThereIsNothingToCompare()
{
    QVERIFY(QFile::remove(LauncherFolder::manifestOf(game())));
    // With its manifest gone, the game adds neither files nor damage to the finding, even with two
    // of its files deleted.
    QDir(game() + "/godot-tarvel-main/scenes").removeRecursively();
    const InstallChecker::Finding bySize = InstallChecker::bySize(parts());
    QCOMPARE(bySize.files, engineFiles.size());
    QCOMPARE(bySize.damagedFiles, 0);
    QVERIFY(InstallChecker::anyManifest(parts()));
    QVERIFY(QFile::remove(LauncherFolder::manifestOf(engine())));
    QVERIFY(!InstallChecker::anyManifest(parts()));
    InstallChecker::Progress progress;
    const std::optional<InstallChecker::Finding> byContent = InstallChecker::byContent(parts(), progress);
    // Nothing to compare still gives a finding, with zero files; an empty optional is what a
    // stopped check returns.
    QVERIFY(byContent);
    QCOMPARE(byContent->files, 0);
    QCOMPARE(byContent->damaged, QList<InstalledPart>());
}

void TestInstallChecker::contentCheckCountsItsProgress()
{
    // The manifest lists 300,000 bytes for this file; counting the 10 left on disk would make the
    // totals 299,990 too small.
    QFile::resize(game() + "/godot-tarvel-main/music/theme.ogg", 10);
    InstallChecker::Progress progress;
    QVERIFY(InstallChecker::byContent(parts(), progress));
    // A damaged file counts whole, though it was not read.
    QCOMPARE(progress.bytesListed.load(), listedBytes());
    QCOMPARE(progress.bytesChecked.load(), listedBytes());
}

void TestInstallChecker::contentCheckStopsWhenAsked()
{
    InstallChecker::Progress progress;
    // Set before the call, so the check must give up before it counts a single byte.
    progress.stop = true;
    QCOMPARE(InstallChecker::byContent(parts(), progress).has_value(), false);
    QCOMPARE(progress.bytesChecked.load(), 0);
}

void TestInstallChecker::partsInUse()
{
    // init() has already installed both parts, and the first comparison needs an empty folder.
    TestFiles::clearLauncherFolder();
    QCOMPARE(InstallChecker::partsInUse(ProjectInfo::placeholder()), QList<InstalledPart>());
    GameServer::installOnDisk({});
    const QString project = game() + "/godot-tarvel-main";
    // The second submodule's path leads out of the project, and the expected list leaves it out.
    TestFiles::write(project + "/.gitmodules",
                     "[submodule \"addons/dialogue\"]\n\tpath = addons/dialogue\n\turl = https://github.com/o/d.git\n"
                     "[submodule \"../outside\"]\n\tpath = ../outside\n\turl = https://github.com/o/x.git\n");
    const QList<InstalledPart> expected {
        { InstalledPart::Kind::game, game(), {} },
        { InstalledPart::Kind::addon, project + "/addons/dialogue", "addons/dialogue" },
        { InstalledPart::Kind::engine, engine(), {} },
    };
    QCOMPARE(InstallChecker::partsInUse(ProjectInfo::placeholder()), expected);
    // A description no build runs has no engine in use.
    ProjectInfo godot3 = ProjectInfo::placeholder();
    godot3.godotVersion = "3.5";
    QCOMPARE(InstallChecker::partsInUse(godot3), expected.mid(0, 2));
}

TARVEL_TEST_MAIN(TestInstallChecker)
#include "tst_InstallChecker.moc"
