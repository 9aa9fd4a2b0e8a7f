#include "GameServer.h"
#include "base/LauncherFolder.h"

#include "TestFiles.h"
#include "engine/EngineSpec.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// `write` receives a path inside a folder that lives until this returns. The bytes are read before
// that, so the result does not depend on the folder.
QByteArray zipped(const std::function<void(const QString&)>& write)
{
    QTemporaryDir folder;
    const QString zip = folder.filePath("archive.zip");
    write(zip);
    return TestFiles::contentOf(zip);
}

// Ends in a slash, so a release name is appended directly.
const QString releases = "/godotengine/godot-builds/releases/download/";

} // namespace

// The branch in this path matches the "-main" folder that Archives::gameArchive creates and
// installedProject() expects.
const QString GameServer::gamePath = "/quillon/godot-tarvel/archive/refs/heads/main.zip";

GameServer::GameServer(QString hostName)
    : m_hostName(std::move(hostName))
{ }

Archives::Files GameServer::game(const QByteArray& steps, const Archives::Files& extra)
{
    Archives::Files files {
        { "project.godot",
          "config_version=5\n[application]\nconfig/name=\"Tarvel\"\n"
          "config/features=PackedStringArray(\"4.3\", \"Forward Plus\")\n" },
        { "README.md", "# Tarvel\nA real-time strategy game.\n" },
        { "standin.txt", steps },
    };
    // Entries in `extra` replace those with the same key, so a test can supply its own
    // "project.godot".
    files.insert(extra);
    return files;
}

QByteArray GameServer::gitmodules(const QString& path, const QString& repository) const
{
    // Ends in a line feed, so sections for several submodules can be joined as they are.
    return "[submodule \"" + path.toUtf8() + "\"]\n\tpath = " + path.toUtf8() + "\n\turl = http://"
        + codeHost().host.toUtf8() + "/" + repository.toUtf8() + ".git\n";
}

void GameServer::serveGame(const Archives::Files& files)
{
    m_http.serve(gamePath,
                 { .body = zipped([&](const QString& zip) { Archives::gameArchive(zip, "godot-tarvel", files); }) });
}

void GameServer::serveAddon(const QString& repository, const Archives::Files& files)
{
    // Drops the owner: "owner/addon" gives the folder "addon-main", although the request path
    // names HEAD.
    const QString top = repository.section('/', 1) + "-main";
    m_http.serve(addonPath(repository),
                 { .body = zipped([&](const QString& zip) { Archives::zipInFolder(zip, top, files); }) });
}

void GameServer::serveEngine()
{
    // Built once and used twice, so the listed digest belongs to exactly the bytes served.
    const QByteArray archive = zipped([](const QString& zip) { Archives::engineArchive(zip, release); });
    listEngine(archive);
    m_http.serve(engineArchivePath(), { .body = archive });
}

QByteArray GameServer::engineArchive(qint64 padding)
{
    QTemporaryDir staged;
    const QString program = Archives::linuxEngineName(release);
    TestFiles::writeExecutable(staged.filePath(program), TestFiles::contentOf(TARVEL_STANDIN));
    QByteArray noise(padding, Qt::Uninitialized);
    // The fixed seed gives the same noise on each run. A padding of 4096 bytes takes 1024 numbers
    // of four bytes.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), padding / 4);
    TestFiles::write(staged.filePath("data/padding.pck"), noise);
    return zipped([&](const QString& zip) {
        // Stored uncompressed, so the archive is at least `padding` bytes long. It is only
        // returned; listing and serving it are up to the caller.
        if (Archives::runBsdtar({ "--format", "zip", "--options", "zip:compression=store", "-cf", zip, "-C",
                                  staged.path(), program, "data" })
            != 0)
            qFatal("cannot write the engine archive");
    });
}

void GameServer::listEngine(const QByteArray& archive)
{
    const QByteArray digest = QCryptographicHash::hash(archive, QCryptographicHash::Sha512).toHex();
    // Publishes the digest alone. A download passes a checksum test only if these same bytes are
    // served at engineArchivePath().
    m_http.serve(checksumListPath(), { .body = digest + "  " + EngineSpec(release).zipName().toUtf8() + "\n" });
}

QString GameServer::addonPath(const QString& repository)
{
    return '/' + repository + "/archive/HEAD.zip";
}

QString GameServer::checksumListPath()
{
    return releases + release + "/SHA512-SUMS.txt";
}

QString GameServer::engineArchivePath()
{
    return releases + release + '/' + EngineSpec(release).zipName();
}

void GameServer::installOnDisk(const QByteArray& steps)
{
    const Archives::Files files = game(steps);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        TestFiles::write(installedProject() + '/' + file.key(), file.value());
    const QString program = TestFiles::engineProgram(EngineSpec(release));
    TestFiles::write(program, TestFiles::contentOf(TARVEL_STANDIN));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    TestFiles::write(LauncherFolder::root() + "/imported-" + release + ".txt", "ok");
}

QString GameServer::installedProject()
{
    return LauncherFolder::root() + "/Game/godot-tarvel-main";
}

QStringList GameServer::lastPlayArguments()
{
    QFile file(installedProject() + "/standin-play-args.txt");
    // No record yet gives an empty list, the same as a play without arguments.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "a\nb\n" splits into "a", "b" and an empty last piece, which is dropped.
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // The record ends with a line feed.
    lines.removeLast();
    return lines;
}
