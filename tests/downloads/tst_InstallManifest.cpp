/*
 * Checks the list of installed files kept for a folder: made from an archive and what was unpacked
 * from it, turned into text and back, stored apart from the folder and removed along with it.
 * Expected entries are computed from the same file maps the archives are packed from, so paths,
 * sizes and checksums have one source. The tests share the launcher folder on disk, which is
 * cleared before each of them. Three fixed folders serve as owners of manifests, the second lying
 * inside the first and the third apart from both, which shows how far a removal reaches.
 */
#include "Archives.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"
#include "downloads/StagingFolder.h"
#include "downloads/Tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

// The empty file gives an entry with size 0 and CRC 0, which must be listed like the others.
const Archives::Files gameFiles {
    { "project.godot", "config_version=5\n" }, { "icon.svg", "<svg/>" },   { "icon.svg.import", "[remap]\n" },
    { "scenes/main.tscn", "[gd_scene]\n" },    { "scenes/empty.txt", {} },
};

// What is on disk after unpacking, before the manifest is made of it.
using Disturbance = std::function<void(const QString& unpacked)>;

QString game()
{
    return LauncherFolder::root() + "/Game";
}

// Lies below game(), so its manifest lies below the one for the game and has to go when the game
// goes.
QString addon()
{
    return game() + "/godot-tarvel-main/addons/dialogue";
}

// The name has a dot in it, yet its manifest is 4.3-stable.txt: the suffix is appended and doesn't
// replace what follows the dot.
QString engine()
{
    return LauncherFolder::root() + "/Engine/4.3-stable";
}

// Each file with its size and its content's CRC-32, prefixed.
QList<ManifestEntry> entriesOf(const Archives::Files& files, const QString& prefix = {})
{
    QList<ManifestEntry> entries;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        entries.append({ prefix + file.key(), file->size(), Crc32::of(*file) });
    return entries;
}

// Turns archive contents into the paths they have on disk when the archive's top folder is kept.
Archives::Files prefixed(const Archives::Files& files, const QString& prefix)
{
    Archives::Files renamed;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        renamed.insert(prefix + file.key(), *file);
    return renamed;
}

InstallManifest manifestOf(const Archives::Files& files)
{
    return InstallManifest(entriesOf(files));
}

// Paths relative to the manifests folder, so a test can compare the whole store at once and notice
// a leftover as well as a missing file.
QStringList manifestsOnDisk()
{
    return TestFiles::filesBelow(LauncherFolder::manifests()).keys();
}

} // namespace

class TestInstallManifest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so no manifest carries over
    // from one to the next.
    void init() { TestFiles::clearLauncherFolder(); }

    void listsWhatWasUnpacked_data();
    void listsWhatWasUnpacked();
    void textFormRoundTrips();
    void refusesWhatIsNotAManifest_data();
    void refusesWhatIsNotAManifest();
    void keptBesideTheFolders();
    void removedWithTheFoldersInside();
    void neverThroughALinkInItsFolder();
    void commitPutsTheNewManifestInPlaceOfTheOld();
    void noManifestWhenTheDirectoryCannotBeRead();
};

void TestInstallManifest::listsWhatWasUnpacked_data()
{
    QTest::addColumn<QString>("top");
    // Called with the folder the manifest is made for, after unpacking and before the manifest is
    // made.
    QTest::addColumn<Disturbance>("disturb");
    QTest::addColumn<bool>("leaveOutImportSettings");
    QTest::addColumn<QList<ManifestEntry>>("expected");
    const Disturbance none = [](const QString&) {};
    Archives::Files withoutImport = gameFiles;
    withoutImport.remove("icon.svg.import");
    QTest::newRow("the whole archive") << QString() << none << false << entriesOf(gameFiles, "godot-tarvel-main/");
    QTest::newRow("inside its top folder") << "godot-tarvel-main" << none << false << entriesOf(gameFiles);
    QTest::newRow("a selection") << "godot-tarvel-main" << none << true << entriesOf(withoutImport);
    // Both files are still in the archive but must not be listed: one is deleted, the other goes
    // from 17 bytes to the 7 of "shorter" and no longer has the size the archive gives.
    Archives::Files present = gameFiles;
    present.remove("scenes/main.tscn");
    present.remove("project.godot");
    QTest::newRow("only what is there, at its size") << "godot-tarvel-main" << Disturbance([](const QString& unpacked) {
        QFile::remove(unpacked + "/scenes/main.tscn");
        TestFiles::write(unpacked + "/project.godot", "shorter");
    }) << false << entriesOf(present);
    Archives::Files besideLink = gameFiles;
    besideLink.remove("scenes/main.tscn");
    besideLink.remove("scenes/empty.txt");
    QTest::newRow("nothing behind a link") << "godot-tarvel-main" << Disturbance([](const QString& unpacked) {
        // The same files, but reached through a link where the folder was.
        QDir(unpacked + "/scenes").rename(unpacked + "/scenes", unpacked + "/real-scenes");
        // The two files in scenes can still be reached with the right size and content, so only a
        // check for links along the path leaves them out.
        QFile::link(unpacked + "/real-scenes", unpacked + "/scenes");
    }) << false << entriesOf(besideLink);
}

void TestInstallManifest::listsWhatWasUnpacked()
{
    QFETCH(QString, top);
    QFETCH(Disturbance, disturb);
    QFETCH(bool, leaveOutImportSettings);
    QFETCH(QList<ManifestEntry>, expected);
    QTemporaryDir folder;
    const QString zip = folder.filePath("game.zip");
    Archives::gameArchive(zip, "godot-tarvel", gameFiles);
    const QString unpacked = folder.filePath("out");
    QCOMPARE(Settle::wait(Tools::unzip(zip, unpacked)), QString());
    // The folder on disk and top have to agree: with top set, archive paths lose that first
    // component and the rest is looked up in the folder below it. With top empty, the full archive
    // path is looked up in the unpacked folder.
    const QString inside = top.isEmpty() ? unpacked : unpacked + '/' + top;
    disturb(inside);
    const InstallManifest::Selection selection = [](const QString& path) { return !path.endsWith(".import"); };
    // A null selection keeps every file.
    const std::optional<InstallManifest> manifest
        = InstallManifest::ofUnpacked(zip, inside, top, leaveOutImportSettings ? selection : nullptr);
    QVERIFY(manifest);
    // Lists are compared in order, so the manifest has to follow the order of the map the archive
    // was made from.
    QCOMPARE(manifest->files(), expected);
}

void TestInstallManifest::textFormRoundTrips()
{
    // Values at the edges: 5000000000 doesn't fit in 32 bits, a CRC of 0 must be padded to eight
    // digits, and the first path holds a space and a non-ASCII letter, so the path is all that
    // follows the second space.
    const InstallManifest manifest(
        { { "a/b c/ü.txt", 0, 0 }, { "big.pck", 5'000'000'000, 0xFFFFFFFF }, { "x", 1, 0x12345678 } });
    QCOMPARE(manifest.toText(),
             "Tarvel manifest 1\n0 00000000 a/b c/ü.txt\n5000000000 ffffffff big.pck\n"
             "1 12345678 x\n");
    const std::optional<InstallManifest> read = InstallManifest::fromText(manifest.toText());
    QVERIFY(read);
    QCOMPARE(read->files(), manifest.files());
    // The first line alone is a valid manifest without files, unlike empty text, which is no
    // manifest.
    QCOMPARE(InstallManifest::fromText("Tarvel manifest 1\n")->files(), QList<ManifestEntry>());
}

void TestInstallManifest::refusesWhatIsNotAManifest_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray format = "Tarvel manifest 1\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another format") << QByteArray("Tarvel manifest 2\n1 00000001 a\n");
    // The last line lacks its line end as well as its fields, as when writing stopped halfway.
    QTest::newRow("cut within a line") << format + "1 00000001 a\n2 0000";
    QTest::newRow("a path with ..") << format + "1 00000001 ../x\n";
    // Starts below the folder but climbs two levels after going down one, so looking at the first
    // component wouldn't be enough.
    QTest::newRow("a path within with ..") << format + "1 00000001 a/../../x\n";
    QTest::newRow("an absolute path") << format + "1 00000001 /etc/passwd\n";
    QTest::newRow("an empty component") << format + "1 00000001 a//b\n";
    QTest::newRow("a path of a dot") << format + "1 00000001 ./a\n";
    QTest::newRow("an empty path") << format + "1 00000001 \n";
    QTest::newRow("a carriage return") << format + "1 00000001 a\r\n";
    QTest::newRow("an empty line") << format + "\n";
    QTest::newRow("a negative size") << format + "-1 00000001 a\n";
    // This is 1 followed by 18 zeros, 19 digits. Numbers of up to 18 digits fit in a signed 64-bit
    // integer.
    QTest::newRow("a size beyond 18 digits") << format + "1000000000000000000 00000001 a\n";
    QTest::newRow("a size that is no number") << format + "1.5 00000001 a\n";
    QTest::newRow("a CRC of seven digits") << format + "1 0000001 a\n";
    QTest::newRow("a CRC of nine digits") << format + "1 000000001 a\n";
    QTest::newRow("a CRC that is no number") << format + "1 0000000g a\n";
    // Fields are parted by exactly one space; runs of spaces aren't merged.
    QTest::newRow("two spaces") << format + "1  00000001 a\n";
}

void TestInstallManifest::refusesWhatIsNotAManifest()
{
    QFETCH(QByteArray, text);
    QVERIFY(!InstallManifest::fromText(text));
    // A manifest on disk that is not one counts as none.
    QDir().mkpath(game());
    TestFiles::write(LauncherFolder::manifestOf(game()), text);
    QVERIFY(!InstallManifest::of(game()));
}

void TestInstallManifest::keptBesideTheFolders()
{
    const InstallManifest manifest = manifestOf(gameFiles);
    // None of the three folders exists at this point: writing a manifest doesn't need its folder,
    // nor does it create it, as the check on game() below shows.
    QVERIFY(manifest.write(game()));
    QVERIFY(manifest.write(addon()));
    QVERIFY(manifest.write(engine()));
    // Outside the installed folders, which the game writes to.
    QCOMPARE(manifestsOnDisk(),
             (QStringList { "Engine/4.3-stable.txt", "Game.txt", "Game/godot-tarvel-main/addons/dialogue.txt" }));
    QVERIFY(!QFileInfo::exists(game()));
    for (const QString& folder : { game(), addon(), engine() }) {
        QVERIFY(InstallManifest::exists(folder));
        QCOMPARE(InstallManifest::of(folder)->files(), manifest.files());
    }
    // A neighbour of a folder with a manifest has none itself; the folder has to match exactly.
    QVERIFY(!InstallManifest::exists(LauncherFolder::root() + "/Engine/4.2-stable"));
    QVERIFY(!InstallManifest::of(LauncherFolder::root() + "/Engine/4.2-stable"));
    // Outside the launcher folder there is no manifest to be had.
    QVERIFY(!manifest.write(QDir::homePath() + "/elsewhere"));
}

void TestInstallManifest::removedWithTheFoldersInside()
{
    const InstallManifest manifest = manifestOf(gameFiles);
    QVERIFY(manifest.write(game()));
    QVERIFY(manifest.write(addon()));
    QVERIFY(manifest.write(engine()));
    // Takes Game.txt and also what lies below Game, while the engine's manifest stays.
    InstallManifest::remove(game());
    QCOMPARE(manifestsOnDisk(), QStringList { "Engine/4.3-stable.txt" });
    // Engine never had a manifest of its own, yet the one for the version inside it goes.
    InstallManifest::remove(LauncherFolder::root() + "/Engine");
    QCOMPARE(manifestsOnDisk(), QStringList());
    // No empty folder is left to look like something kept.
    QVERIFY(!QFileInfo::exists(LauncherFolder::manifests()));
}

void TestInstallManifest::neverThroughALinkInItsFolder()
{
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(LauncherFolder::manifests()));
    QVERIFY(QFile::link(outside.path(), LauncherFolder::manifests() + "/Engine"));
    // A valid manifest waits behind the link, so the refusals below can't be put down to a missing
    // or unreadable one.
    TestFiles::write(outside.filePath("4.3-stable.txt"), manifestOf(gameFiles).toText());
    QVERIFY(!InstallManifest::exists(engine()));
    QVERIFY(!InstallManifest::of(engine()));
    // The manifest offered here has no files and so differs from the one outside. Had write or
    // remove followed the link, the final comparison would fail.
    QVERIFY(!manifestOf({}).write(engine()));
    InstallManifest::remove(engine());
    QCOMPARE(TestFiles::contentOf(outside.filePath("4.3-stable.txt")), manifestOf(gameFiles).toText());
}

void TestInstallManifest::commitPutsTheNewManifestInPlaceOfTheOld()
{
    TestFiles::write(game() + "/old.txt", "old");
    QVERIFY(manifestOf({ { "old.txt", "old" } }).write(game()));
    // Only the manifest is made, without add-on files, to see that the commit clears manifests
    // below the folder it replaces.
    QVERIFY(manifestOf({}).write(addon()));
    QTemporaryDir folder;
    const QString zip = folder.filePath("game.zip");
    Archives::gameArchive(zip, "godot-tarvel", gameFiles);
    // The archive is unpacked into the staging folder's own path, and unpacking has to be finished
    // before the commit, which moves the result to game() and lists it from the zip.
    StagingFolder staging(game());
    QCOMPARE(Settle::wait(Tools::unzip(zip, staging.path())), QString());
    InstallManifest::commit(staging, zip);
    // old.txt is missing from this list: the commit replaces the folder and doesn't merge into it.
    QCOMPARE(TestFiles::filesBelow(game()), prefixed(gameFiles, "godot-tarvel-main/"));
    QCOMPARE(InstallManifest::of(game())->files(), entriesOf(gameFiles, "godot-tarvel-main/"));
    // The add-ons went with the old folder, and so did their manifests.
    QCOMPARE(manifestsOnDisk(), QStringList { "Game.txt" });
}

void TestInstallManifest::noManifestWhenTheDirectoryCannotBeRead()
{
    // An earlier manifest is put in place first, so the final check shows that the commit removes
    // an outdated one and doesn't merely fail to write a new one.
    QVERIFY(manifestOf({}).write(game()));
    QTemporaryDir folder;
    const QString zip = folder.filePath("game.zip");
    Archives::gameArchive(zip, "godot-tarvel", gameFiles);
    StagingFolder staging(game());
    QCOMPARE(Settle::wait(Tools::unzip(zip, staging.path())), QString());
    // The directory is gone from the archive once it was unpacked: the folder goes in place without a manifest.
    Archives::writeTruncatedCopy(zip, zip + ".cut", 100);
    // The shortened copy takes the name of the zip, because the commit is given that path and
    // reads the archive again from there.
    QVERIFY(QFile::remove(zip) && QFile::rename(zip + ".cut", zip));
    InstallManifest::commit(staging, zip);
    QVERIFY(QFileInfo::exists(game() + "/godot-tarvel-main/project.godot"));
    QVERIFY(!InstallManifest::exists(game()));
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
TARVEL_TEST_MAIN(TestInstallManifest)
#include "tst_InstallManifest.moc"
