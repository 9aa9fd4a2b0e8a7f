#pragma once

#include "Archives.h"
#include "HttpTestServer.h"
#include "downloads/CodeHost.h"

#include <QByteArray>
#include <QString>

// The code host as the launcher sees it, on loopback: the game's archive, add-on archives and an engine release
// whose program is the engine stand-in. Each game is a project for Godot 4.3 whose stand-in steps are given.
class GameServer
{
public:
    static constexpr const char* release = "4.3-stable";
    static const QString gamePath;

    // With a host name, every address names it instead of the server's own "127.0.0.1:PORT", for a proxy that
    // stands between them.
    explicit GameServer(QString hostName = {});

    HttpTestServer& http() { return m_http; }
    CodeHost codeHost() const { return { "http", m_hostName.isEmpty() ? m_http.host() : m_hostName }; }

    // A game project; `steps` are its standin.txt (see the stand-in), `extra` more files of the repository.
    static Archives::Files game(const QByteArray& steps, const Archives::Files& extra = {});
    // A .gitmodules declaring the add-on at `path` from this server's repository `owner/name`.
    QByteArray gitmodules(const QString& path, const QString& repository) const;

    void serveGame(const Archives::Files& files);
    void serveAddon(const QString& repository, const Archives::Files& files);
    void serveEngine();
    // The release's archive: the stand-in as its program and, for a large download, `padding` incompressible bytes
    // beside it, all stored uncompressed.
    static QByteArray engineArchive(qint64 padding = 0);
    // Serves the release's checksum list, naming `archive`; the archive's own route is the test's.
    void listEngine(const QByteArray& archive);

    // The archive paths, for request counts and for failing routes.
    static QString addonPath(const QString& repository);
    static QString checksumListPath();
    static QString engineArchivePath();

    // Puts the game, the engine and the import marker in the launcher folder, as a finished setup leaves them.
    static void installOnDisk(const QByteArray& steps);
    // The project folder of the game installOnDisk puts there.
    static QString installedProject();
    // The arguments of the stand-in's last play run in that folder, one per element; empty before the first.
    static QStringList lastPlayArguments();

private:
    HttpTestServer m_http;
    QString m_hostName;
};
