/*
 * Starts an AppModel on a prepared launcher folder and settings store and checks what it makes of
 * them: settings, project description, state and saves folder. Files and keys are put in place
 * before the model is built, because it has to start with what is stored. Nothing is downloaded or
 * played: games and engines are files written where the model looks, and the cached description is
 * info.json in the launcher's root. init() empties folder and store each time, so no test depends
 * on what another left there.
 */
#include "RealStandardPaths.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "core/SavesFolder.h"
#include "core/SettingsStore.h"
#include "engine/EngineChoice.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Every call opens the store anew, and a temporary writes its changes back when it is destroyed at
// the end of the statement. A plain store().setValue(...) is therefore complete before the next
// line runs.
QSettings store()
{
    return SettingsStore::open();
}

QString infoJsonPath()
{
    return LauncherFolder::root() + "/info.json";
}

// A small project file with the format version, a name and the engine version as its one feature:
// "4.3" gives config/features=PackedStringArray("4.3").
QByteArray projectNeeding(const QByteArray& version)
{
    return "config_version=5\n[application]\nconfig/name=\"Tarvel\"\nconfig/features=PackedStringArray(\"" + version
        + "\")\n";
}

// Puts the project one folder below Game, where the model finds it; the default version goes with
// the engine 4.3-stable.
void installProject(const QByteArray& projectFile = projectNeeding("4.3"))
{
    TestFiles::write(LauncherFolder::root() + "/Game/godot-tarvel-main/project.godot", projectFile);
}

// An executable file in the engine's place is enough, as these tests never start it.
void installEngine(const EngineSpec& spec)
{
    TestFiles::writeExecutable(TestFiles::engineProgram(spec));
}

} // namespace

class TestAppModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();

    void startsWithStoredSettings_data();
    void startsWithStoredSettings();
    void unknownSizeStaysStoredUntilPicked();
    void settingsAreWrittenOnEverySet();
    void brokenSettingsStoreGivesDefaults();
    void startsWithCachedDescriptionOrPlaceholder_data();
    void startsWithCachedDescriptionOrPlaceholder();

    void stateFromDisk_data();
    void stateFromDisk();
    void refreshForgetsADeletedGame();

    void savesFolderNamedAsTheEngineNamesIt_data();
    void savesFolderNamedAsTheEngineNamesIt();
    void savesFolderLocation();

private:
    RecordingDesktop m_desktop;
};

// Runs before every test and every data row. The sync writes the emptied store at once, so the
// next model finds no key of an earlier row.
void TestAppModel::init()
{
    TestFiles::clearLauncherFolder();
    store().clear();
    store().sync();
}

void TestAppModel::startsWithStoredSettings_data()
{
    QTest::addColumn<QVariant>("fullscreen"); // invalid: key missing
    QTest::addColumn<QVariant>("resolution");
    QTest::addColumn<bool>("expectedFullscreen");
    QTest::addColumn<ResolutionChoice>("expectedResolution");
    QTest::newRow("nothing stored") << QVariant() << QVariant() << false
                                    << ResolutionChoice(ResolutionChoice::gameDefault);
    QTest::newRow("full screen, 1080") << QVariant(true) << QVariant("1920x1080") << true
                                       << ResolutionChoice(ResolutionChoice::r1080);
    QTest::newRow("windowed, 720") << QVariant(false) << QVariant("1280x720") << false
                                   << ResolutionChoice(ResolutionChoice::r720);
    QTest::newRow("empty size text") << QVariant() << QVariant("") << false
                                     << ResolutionChoice(ResolutionChoice::gameDefault);
    QTest::newRow("unknown size text") << QVariant() << QVariant("800x600") << false
                                       << ResolutionChoice(ResolutionChoice::gameDefault);
    QTest::newRow("size text almost right")
        << QVariant() << QVariant("1280X720") << false << ResolutionChoice(ResolutionChoice::gameDefault);
}

void TestAppModel::startsWithStoredSettings()
{
    QFETCH(QVariant, fullscreen);
    QFETCH(QVariant, resolution);
    QFETCH(bool, expectedFullscreen);
    QFETCH(ResolutionChoice, expectedResolution);
    {
        // The inner scope destroys the settings object, and so saves the keys, before the model
        // opens the store.
        QSettings settings = store();
        if (fullscreen.isValid())
            settings.setValue("fullscreen", fullscreen);
        if (resolution.isValid())
            settings.setValue("resolution", resolution);
    }
    AppModel model(m_desktop);
    QCOMPARE(model.fullscreen(), expectedFullscreen);
    QCOMPARE(model.resolution(), expectedResolution);
}

void TestAppModel::unknownSizeStaysStoredUntilPicked()
{
    store().setValue("resolution", "800x600");
    AppModel model(m_desktop);
    // The model has no choice that matches 800x600 but must leave the stored text alone: starting
    // is not choosing.
    QCOMPARE(store().value("resolution").toString(), "800x600");
    // The game's default is already in force, so this changes no value in the model, and yet it
    // has to replace the unknown text.
    model.setResolution(ResolutionChoice::gameDefault);
    QCOMPARE(store().value("resolution").toString(), "");
    // Tells a stored game default from a removed key.
    QVERIFY(store().contains("resolution"));
}

void TestAppModel::settingsAreWrittenOnEverySet()
{
    AppModel model(m_desktop);
    QSignalSpy fullscreenChanged(&model, &AppModel::fullscreenChanged);
    model.setFullscreen(true);
    QCOMPARE(store().value("fullscreen").toBool(), true);
    model.setResolution(ResolutionChoice::r1440);
    QCOMPARE(store().value("resolution").toString(), "2560x1440");
    // With the key gone, only a fresh write by the next call can bring it back.
    store().remove("fullscreen");
    model.setFullscreen(true); // unchanged, still written
    QCOMPARE(store().value("fullscreen").toBool(), true);
    // Two calls but one change, from false to true; the repeated value is written without a
    // signal.
    QCOMPARE(fullscreenChanged.count(), 1);

    AppModel restarted(m_desktop);
    QCOMPARE(restarted.fullscreen(), true);
    QCOMPARE(restarted.resolution(), ResolutionChoice(ResolutionChoice::r1440));
}

void TestAppModel::brokenSettingsStoreGivesDefaults()
{
    const QString file = store().fileName();
    static const char garbage[] = "\xff\xfe[general\x00\nfullscreen=\x01\x02\nresolution";
    // The length comes from the array because the bytes include a zero, where a string length
    // would stop; the 1 taken off is the literal's closing zero.
    TestFiles::write(file, QByteArray(garbage, sizeof garbage - 1));
    {
        AppModel model(m_desktop);
        QCOMPARE(model.fullscreen(), false);
        QCOMPARE(model.resolution(), ResolutionChoice(ResolutionChoice::gameDefault));
    }
    // The file has to go first, or mkpath could not make a folder of that name.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file)); // a folder where the store's file should be
    AppModel model(m_desktop);
    QCOMPARE(model.fullscreen(), false);
    model.setFullscreen(true); // cannot be saved; must not fail either
    QCOMPARE(model.fullscreen(), true);
    // A folder left here would keep later tests from saving their settings.
    QDir(file).removeRecursively();
}

void TestAppModel::startsWithCachedDescriptionOrPlaceholder_data()
{
    QTest::addColumn<QString>("kind"); // file, folder, fifo, link (to a file of the content elsewhere), none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedName");
    ProjectInfo cached;
    // Unlike the placeholder's name, so the name alone shows whether the cache was used.
    cached.name = "Tarvel Remastered";
    cached.godotVersion = std::nullopt;
    cached.submodules = { { "addons/x", "https://github.com/a/x.git" } };
    const QByteArray valid = cached.toJson();
    QTest::newRow("valid cache") << "file" << valid << "Tarvel Remastered";
    QTest::newRow("no file") << "none" << QByteArray() << "Tarvel";
    QTest::newRow("not JSON") << "file" << QByteArray("{\"name\": ") << "Tarvel";
    // This row and the next two each spoil one spot of otherwise valid JSON: a single missing key
    // or wrong type rejects the whole cache.
    QTest::newRow("missing key") << "file" << QByteArray(valid).replace("\"repoRoot\"", "\"elsewhere\"") << "Tarvel";
    QTest::newRow("wrong type") << "file" << QByteArray(valid).replace("\"usesCSharp\":false", "\"usesCSharp\":0")
                                << "Tarvel";
    QTest::newRow("add-on without url") << "file"
                                        << QByteArray(valid).replace("\"url\":\"https://github.com/a/x.git\"",
                                                                     "\"u\":1")
                                        << "Tarvel";
    // The length is given because the first byte is zero and would otherwise end the text.
    QTest::newRow("binary garbage") << "file" << QByteArray("\x00\xff\xfe\x01", 4) << "Tarvel";
    QTest::newRow("a folder instead") << "folder" << QByteArray() << "Tarvel";
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a start
    // that tried it would hang.
    QTest::newRow("a pipe instead") << "fifo" << QByteArray() << "Tarvel";
    // Read whole at every start, so never more than a mebibyte of it, however large the file claims to be.
    const qint64 mebibyte = 1024 * 1024;
    // Spaces after the JSON change its size and not its meaning. This file is filled up to exactly
    // 1048576 bytes and still counts; the next is over by the length of the JSON, so its size
    // alone rejects it.
    QTest::newRow("valid cache of exactly 1 MiB")
        << "file" << valid + QByteArray(mebibyte - valid.size(), ' ') << "Tarvel Remastered";
    QTest::newRow("valid cache beyond 1 MiB") << "file" << valid + QByteArray(mebibyte, ' ') << "Tarvel";
    QTest::newRow("a link to a valid cache elsewhere") << "link" << valid << "Tarvel";
}

void TestAppModel::startsWithCachedDescriptionOrPlaceholder()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedName);
    QDir().mkpath(LauncherFolder::root());
    if (kind == "file")
        TestFiles::write(infoJsonPath(), content);
    else if (kind == "folder")
        QDir().mkpath(infoJsonPath());
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(infoJsonPath()).constData(), 0600), 0);
    // Declared outside the branch so that the link's target still exists when the model starts;
    // otherwise the link would be refused merely for leading nowhere.
    const QTemporaryDir elsewhere;
    if (kind == "link") {
        TestFiles::write(elsewhere.filePath("info.json"), content);
        QVERIFY(QFile::link(elsewhere.filePath("info.json"), infoJsonPath()));
    }

    AppModel model(m_desktop);
    QCOMPARE(model.info().name, expectedName);
    // Compared whole: a bad cache must give the complete placeholder, with no field taken over
    // from the file.
    if (expectedName == "Tarvel")
        QCOMPARE(model.info(), ProjectInfo::placeholder());
    else
        QCOMPARE(model.info(), *ProjectInfo::fromJson(content));
    // An unusable cache is passed over silently, with neither a log line nor an alert.
    QVERIFY(model.log().lines().isEmpty());
    QVERIFY(m_desktop.alerts.isEmpty());
}

void TestAppModel::stateFromDisk_data()
{
    QTest::addColumn<bool>("project");
    QTest::addColumn<QByteArray>("projectVersion");
    QTest::addColumn<QString>("installedEngine"); // a version, "" for none
    QTest::addColumn<QByteArray>("cache"); // "" for none
    QTest::addColumn<bool>("ready");
    ProjectInfo noVersion;
    noVersion.godotVersion = std::nullopt;
    ProjectInfo godot3;
    godot3.configVersion = 4;
    ProjectInfo v42;
    v42.godotVersion = "4.2";
    const QByteArray v43 = "4.3";
    QTest::newRow("nothing on disk") << false << v43 << "" << QByteArray() << false;
    QTest::newRow("engine without game") << false << v43 << "4.3-stable" << QByteArray() << false;
    QTest::newRow("game without engine") << true << v43 << "" << QByteArray() << false;
    QTest::newRow("game and its engine") << true << v43 << "4.3-stable" << QByteArray() << true;
    // With nothing cached, the project on disk tells which engine it needs, not the placeholder.
    QTest::newRow("uncached game needs another engine")
        << true << QByteArray("4.2") << "4.3-stable" << QByteArray() << false;
    QTest::newRow("uncached game's own engine") << true << QByteArray("4.2") << "4.2-stable" << QByteArray() << true;
    // The cache outranks the project file: the project asks for 4.3 and 4.3-stable is installed,
    // yet the cached 4.2 decides and the game is not ready. The next row has 4.2-stable instead
    // and is ready.
    QTest::newRow("cached version needs another engine") << true << v43 << "4.3-stable" << v42.toJson() << false;
    QTest::newRow("cached version's engine") << true << v43 << "4.2-stable" << v42.toJson() << true;
    // In this row and the next the engine named by the project file is installed, but a cached
    // description without a version, or with configuration version 4, keeps the game from being
    // ready.
    QTest::newRow("no version declared") << true << v43 << "4.3-stable" << noVersion.toJson() << false;
    QTest::newRow("older generation") << true << v43 << "4.3-stable" << godot3.toJson() << false;
}

void TestAppModel::stateFromDisk()
{
    QFETCH(bool, project);
    QFETCH(QByteArray, projectVersion);
    QFETCH(QString, installedEngine);
    QFETCH(QByteArray, cache);
    QFETCH(bool, ready);
    if (project)
        installProject(projectNeeding(projectVersion));
    if (!installedEngine.isEmpty())
        installEngine({ installedEngine, false });
    if (!cache.isEmpty())
        TestFiles::write(infoJsonPath(), cache);
    AppModel model(m_desktop);
    QCOMPARE(model.state(), ready ? AppState::ready() : AppState::notDownloaded());
    // Finding a game with nothing cached, the model reads the version from project.godot and
    // writes the description to info.json.
    if (project && cache.isEmpty()) {
        QCOMPARE(model.info().godotVersion, QString(projectVersion));
        QCOMPARE(ProjectInfo::fromJson(TestFiles::contentOf(infoJsonPath())), model.info());
    }
    QCOMPARE(model.stepText(), QString());
    QCOMPARE(model.progress(), std::nullopt);
    QCOMPARE(model.detail(), QString());
    QVERIFY(!model.canCancel());
    QVERIFY(!model.gameRunning());
}

void TestAppModel::refreshForgetsADeletedGame()
{
    installProject();
    installEngine({ "4.3-stable", false });
    AppModel model(m_desktop);
    QCOMPARE(model.state(), AppState::ready());
    QSignalSpy stateChanged(&model, &AppModel::stateChanged);
    // The engine stays, so the missing game alone must end readiness.
    QDir(LauncherFolder::root() + "/Game").removeRecursively();
    model.refreshState();
    QCOMPARE(model.state(), AppState::notDownloaded());
    QCOMPARE(stateChanged.count(), 1);
    QCOMPARE(model.progress(), std::nullopt);
    QCOMPARE(model.detail(), QString());
}

void TestAppModel::savesFolderNamedAsTheEngineNamesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "Tarvel"
                           << "Tarvel";
    QTest::newRow("colon and slash") << "Tarvel: Part 1/2"
                                     << "Tarvel- Part 1-2";
    // Nine characters stand between a and b, and each becomes its own dash; runs are not merged.
    QTest::newRow("every unsafe character") << "a:*?\"<>|/\\b"
                                            << "a---------b";
    QTest::newRow("trailing dots") << "Tarvel..."
                                   << "Tarvel";
    // Dropping the trailing dots leaves nothing, so the name for unnamed projects steps in. The
    // same rule keeps ".." from meaning the folder above.
    QTest::newRow("dots only") << "..."
                               << "[unnamed project]";
    QTest::newRow("empty") << ""
                           << "[unnamed project]";
    QTest::newRow("parent folder") << ".."
                                   << "[unnamed project]";
    QTest::newRow("dots inside kept") << "v1.2 final"
                                      << "v1.2 final";
}

void TestAppModel::savesFolderNamedAsTheEngineNamesIt()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QCOMPARE(SavesFolder::folderName(name), folder);
}

void TestAppModel::savesFolderLocation()
{
    // The host is given, so the macOS path is checked on Linux too. The slash in A/B becomes a
    // dash and adds no folder level.
    QCOMPARE(SavesFolder::location("A/B", { HostPlatform::Os::macOS, HostPlatform::Arch::arm64 }),
             QDir::homePath() + "/Library/Application Support/Godot/app_userdata/A-B");
#ifndef Q_OS_LINUX
    QSKIP("the XDG folders are read on Linux only");
#endif
    const RealStandardPaths realPaths;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    AppModel model(m_desktop);
    // Nothing is cached or installed, so the name in the path is the placeholder's.
    QCOMPARE(model.savesFolder(), dataHome + "/godot/app_userdata/Tarvel");
    qputenv("XDG_DATA_HOME", "relative/folder");
    QCOMPARE(SavesFolder::location("Tarvel"), QDir::homePath() + "/.local/share/godot/app_userdata/Tarvel");
    // init() does not reset the environment, so the test puts the variable back itself.
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
}

TARVEL_TEST_MAIN(TestAppModel)
#include "tst_AppModel.moc"
