/*
 * Checks how a project's version data becomes the build to use, how that build's archive and
 * folder are named, and which file on disk counts as its installed program. A ProjectInfo goes
 * into EngineChoice::spec, which returns an EngineSpec or throws SetupError; EngineChoice::binary
 * then looks for the program below that spec's folder. Qt Test feeds the rows of a _data slot to
 * the slot of the same name. Tests that write files share the launcher folder, so init() clears it
 * first. Archive and search tests pass the platform in, so macOS and Linux rows run on either
 * host.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "engine/EngineChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using Os = HostPlatform::Os;
using Arch = HostPlatform::Arch;

class TestEngineChoice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void chooseBuild_data();
    void chooseBuild();
    void archiveNames_data();
    void archiveNames();
    void buildFolders();
    void findInstalledProgram_data();
    void findInstalledProgram();
    void linkedBuildIsNotInstalled_data();
    void linkedBuildIsNotInstalled();
};

// Qt Test calls this before each data row too. The search rows write into the same build folders,
// so without it a program from an earlier row would be found by a "nothing installed" row.
void TestEngineChoice::init()
{
    TestFiles::clearLauncherFolder();
}

// Each row fills either version or error and leaves the other empty; chooseBuild() takes an empty
// error to mean that a build is expected.
void TestEngineChoice::chooseBuild_data()
{
    QTest::addColumn<qint64>("configVersion");
    QTest::addColumn<QString>("godotVersion"); // empty: none declared
    QTest::addColumn<bool>("usesCSharp");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("error");
    const QString godot3 = "This game was made with Godot 3 (config_version 4). This app only runs Godot 4 games.";
    const QString noVersion = "The game's project.godot does not say which Godot version it needs.";
    QTest::newRow("standard") << qint64(5) << "4.3" << false << "4.3-stable"
                              << "";
    QTest::newRow("C#") << qint64(5) << "4.3" << true << "4.3-stable"
                        << "";
    QTest::newRow("three-part version") << qint64(5) << "4.2.1" << false << "4.2.1-stable"
                                        << "";
    // Both version 4 rows give the same message, with and without a declared version, so the
    // generation has to be judged before the version is looked at.
    QTest::newRow("older generation wins over a version") << qint64(4) << "3.5" << false << "" << godot3;
    QTest::newRow("older generation without a version") << qint64(4) << "" << false << "" << godot3;
    QTest::newRow("negative generation")
        << qint64(-2) << "4.3" << false << ""
        << "This game was made with Godot 3 (config_version -2). This app only runs Godot 4 games.";
    QTest::newRow("no version declared") << qint64(5) << "" << false << "" << noVersion;
    // Only generations below 5 are refused: 6 passes and is treated like 5.
    QTest::newRow("newer generation") << qint64(6) << "4.5" << false << "4.5-stable"
                                      << "";
    // The version ends up in a folder path, where these ".." parts would lead out of the Engine
    // folder. The message quotes the name with "-stable" already added, so the check applies to
    // the finished release name.
    QTest::newRow("version that is a path")
        << qint64(5) << "../../../../victim/x" << false << ""
        << "\"../../../../victim/x-stable\" is not the name of an official Godot release.";
    QTest::newRow("version with letters") << qint64(5) << "4.3-beta1" << false << ""
                                          << "\"4.3-beta1-stable\" is not the name of an official Godot release.";
}

void TestEngineChoice::chooseBuild()
{
    QFETCH(qint64, configVersion);
    QFETCH(QString, godotVersion);
    QFETCH(bool, usesCSharp);
    QFETCH(QString, version);
    QFETCH(QString, error);
    ProjectInfo info;
    info.configVersion = configVersion;
    // An empty column becomes nullopt, so the row stands for a project that declares no version
    // and not for one that declares an empty string.
    info.godotVersion = godotVersion.isEmpty() ? std::nullopt : std::optional(godotVersion);
    info.usesCSharp = usesCSharp;
    try {
        const EngineSpec spec = EngineChoice::spec(info);
        // QVERIFY2 leaves the function when it fails, so the comparison below runs just for rows
        // that expect a build. In the other direction, an unexpected refusal fails in the catch
        // block, where its message is compared with an empty error.
        QVERIFY2(error.isEmpty(), "expected a refusal");
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(spec, (EngineSpec { version, usesCSharp }));
    } catch (const SetupError& refusal) {
        QCOMPARE(refusal.message, error);
    }
}

// The platform enums travel as int columns and are cast back in archiveNames().
void TestEngineChoice::archiveNames_data()
{
    QTest::addColumn<bool>("mono");
    QTest::addColumn<int>("os");
    QTest::addColumn<int>("arch");
    QTest::addColumn<QString>("zipName");
    // macOS has one universal archive, so the processor does not show in the name: this row uses
    // arm64 and the next x86_64.
    QTest::newRow("mac") << false << int(Os::macOS) << int(Arch::arm64) << "Godot_v4.3-stable_macos.universal.zip";
    QTest::newRow("mac C#") << true << int(Os::macOS) << int(Arch::x86_64)
                            << "Godot_v4.3-stable_mono_macos.universal.zip";
    QTest::newRow("linux x86_64") << false << int(Os::gnuLinux) << int(Arch::x86_64)
                                  << "Godot_v4.3-stable_linux.x86_64.zip";
    // Besides the added "mono", the C# archive joins system and processor with an underscore
    // (linux_x86_64) where the standard one has a dot (linux.x86_64).
    QTest::newRow("linux x86_64 C#") << true << int(Os::gnuLinux) << int(Arch::x86_64)
                                     << "Godot_v4.3-stable_mono_linux_x86_64.zip";
    QTest::newRow("linux arm64") << false << int(Os::gnuLinux) << int(Arch::arm64)
                                 << "Godot_v4.3-stable_linux.arm64.zip";
    QTest::newRow("linux arm64 C#") << true << int(Os::gnuLinux) << int(Arch::arm64)
                                    << "Godot_v4.3-stable_mono_linux_arm64.zip";
}

void TestEngineChoice::archiveNames()
{
    QFETCH(bool, mono);
    QFETCH(int, os);
    QFETCH(int, arch);
    QFETCH(QString, zipName);
    const EngineSpec spec { "4.3-stable", mono };
    QCOMPARE(spec.zipName({ Os(os), Arch(arch) }), zipName);
}

void TestEngineChoice::buildFolders()
{
    // The constructor itself refuses bad names, so no EngineSpec with such a name gets as far as
    // folder(). The suffix is required as well: "4.3" throws while "4.3-stable" is accepted.
    QVERIFY_THROWS_EXCEPTION(SetupError, EngineSpec("4.3/../../x-stable"));
    QVERIFY_THROWS_EXCEPTION(SetupError, EngineSpec("4.3"));
    QCOMPARE(EngineChoice::spec(ProjectInfo::placeholder()).folder(), LauncherFolder::root() + "/Engine/4.3-stable");
    // The "-mono" ending gives the C# build a folder of its own, so both builds of one release can
    // be installed side by side.
    QCOMPARE((EngineSpec { "4.3-stable", true }).folder(), LauncherFolder::root() + "/Engine/4.3-stable-mono");
    QCOMPARE((EngineSpec { "4.3-stable", true }).folderName(), "4.3-stable-mono");
}

void TestEngineChoice::findInstalledProgram_data()
{
    QTest::addColumn<int>("os");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QStringList>("executables"); // relative to the build folder
    QTest::addColumn<QStringList>("plainFiles");
    QTest::addColumn<QString>("found"); // empty: nothing
    const int mac = int(Os::macOS);
    const int gnuLinux = int(Os::gnuLinux);
    const QString macProgram = "Godot.app/Contents/MacOS/Godot";
    QTest::newRow("mac bundle") << mac << false << QStringList { macProgram } << QStringList() << macProgram;
    // A bundle without the program must not end the search: First.app holds just a plist, and the
    // program in Second.app still has to be found.
    QTest::newRow("mac: only the second bundle has the program")
        << mac << false << QStringList { "Second.app/Contents/MacOS/Godot" }
        << QStringList { "First.app/Contents/Info.plist" } << "Second.app/Contents/MacOS/Godot";
    QTest::newRow("mac: not executable") << mac << false << QStringList() << QStringList { macProgram } << "";
    // The program inside is executable, so the upper-case suffix alone must rule the bundle out.
    QTest::newRow("mac: bundle suffix is case-sensitive")
        << mac << false << QStringList { "Godot.APP/Contents/MacOS/Godot" } << QStringList() << "";
    QTest::newRow("mac: nothing installed") << mac << false << QStringList() << QStringList() << "";
    QTest::newRow("linux standard") << gnuLinux << false << QStringList { "Godot_v4.3-stable_linux.x86_64" }
                                    << QStringList() << "Godot_v4.3-stable_linux.x86_64";
    // The C# build sits one folder deeper, and the two names differ: the folder ends in
    // linux_x86_64, the program in linux.x86_64.
    QTest::newRow("linux C#")
        << gnuLinux << true << QStringList { "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64" }
        << QStringList { "Godot_v4.3-stable_mono_linux_x86_64/GodotSharp/Api.dll" }
        << "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64";
    // The file is written into the C# build's own folder, so it is the program's name that has to
    // be rejected, not its place.
    QTest::newRow("linux: the standard program does not serve C#")
        << gnuLinux << true << QStringList { "Godot_v4.3-stable_linux.x86_64" } << QStringList() << "";
    QTest::newRow("linux: not executable")
        << gnuLinux << false << QStringList() << QStringList { "Godot_v4.3-stable_linux.x86_64" } << "";
    // Writing "inner" makes a directory at the program's path. Directories normally carry execute
    // bits too, so a test of that bit alone would accept it.
    QTest::newRow("linux: a folder in the program's place")
        << gnuLinux << false << QStringList() << QStringList { "Godot_v4.3-stable_linux.x86_64/inner" } << "";
    QTest::newRow("linux: nothing installed") << gnuLinux << false << QStringList() << QStringList() << "";
}

void TestEngineChoice::findInstalledProgram()
{
    QFETCH(int, os);
    QFETCH(bool, mono);
    QFETCH(QStringList, executables);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, found);
    const EngineSpec spec { "4.3-stable", mono };
    for (const QString& path : executables)
        TestFiles::writeExecutable(spec.folder() + '/' + path);
    for (const QString& path : plainFiles)
        TestFiles::write(spec.folder() + '/' + path);
    // The processor is fixed because the Linux rows name x86_64 files; the host's own would make
    // them fail on arm64.
    const auto program = EngineChoice::binary(spec, { Os(os), Arch::x86_64 });
    QCOMPARE(program, found.isEmpty() ? std::nullopt : std::optional(spec.folder() + '/' + found));
}

void TestEngineChoice::linkedBuildIsNotInstalled_data()
{
    QTest::addColumn<int>("os");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QString>("program"); // relative to the build folder
    QTest::addColumn<QString>("linked"); // the part of the program's path that is a link to the same outside
    const QString mono = "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64";
    const QString mac = "Godot.app/Contents/MacOS/Godot";
    // An empty linked column makes the whole build folder the link; the other rows link a part
    // further down the path.
    QTest::newRow("linux: the build's folder") << int(Os::gnuLinux) << false << "Godot_v4.3-stable_linux.x86_64"
                                               << "";
    QTest::newRow("linux: the program") << int(Os::gnuLinux) << false << "Godot_v4.3-stable_linux.x86_64"
                                        << "Godot_v4.3-stable_linux.x86_64";
    QTest::newRow("linux C#: the program's folder")
        << int(Os::gnuLinux) << true << mono << "Godot_v4.3-stable_mono_linux_x86_64";
    QTest::newRow("mac: the bundle") << int(Os::macOS) << false << mac << "Godot.app";
    QTest::newRow("mac: the program") << int(Os::macOS) << false << mac << mac;
}

// A planted link would have the launcher start, and import with, a program from elsewhere.
void TestEngineChoice::linkedBuildIsNotInstalled()
{
    QFETCH(int, os);
    QFETCH(bool, mono);
    QFETCH(QString, program);
    QFETCH(QString, linked);
    const EngineSpec spec { "4.3-stable", mono };
    QTemporaryDir outside;
    // The outside folder repeats the layout of a build, so whichever part is linked, the rest of
    // the program's path continues behind the link.
    TestFiles::writeExecutable(outside.filePath(program));
    const QString linkPath = linked.isEmpty() ? spec.folder() : spec.folder() + '/' + linked;
    // Just the folders above the link are made as real ones. For the C# row that is
    // Engine/4.3-stable-mono, and the link then takes the place of the folder inside it.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).path()));
    QVERIFY(QFile::link(linked.isEmpty() ? outside.path() : outside.filePath(linked), linkPath));
    // QFileInfo follows links, so this proves that the program can be reached and run through the
    // link. The empty result below then comes from the link and not from a faulty setup.
    QVERIFY(QFileInfo(spec.folder() + '/' + program).isExecutable());

    QCOMPARE(EngineChoice::binary(spec, { Os(os), Arch::x86_64 }), std::nullopt);
}

// A Q_OBJECT class defined in a .cpp file needs its generated .moc included after the class, or
// its meta-object code is missing at link time.
TARVEL_TEST_MAIN(TestEngineChoice)
#include "tst_EngineChoice.moc"
