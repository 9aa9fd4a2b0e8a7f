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

    GameServer();

    HttpTestServer& http() { return m_http; }
    CodeHost codeHost() const { return { "http", m_http.host() }; }

    // A game project; `steps` are its standin.txt (see the stand-in), `extra` more files of the repository.
    static Archives::Files game(const QByteArray& steps, const Archives::Files& extra = {});
    // A .gitmodules declaring the add-on at `path` from this server's repository `owner/name`.
    QByteArray gitmodules(const QString& path, const QString& repository) const;

    void serveGame(const Archives::Files& files);
    void serveAddon(const QString& repository, const Archives::Files& files);
    void serveEngine();

    // The archive paths, for request counts and for failing routes.
    static QString addonPath(const QString& repository);
    static QString checksumListPath();
    static QString engineArchivePath();

    // Puts the game, the engine and the import marker in the launcher folder, as a finished setup leaves them.
    static void installOnDisk(const QByteArray& steps);

private:
    HttpTestServer m_http;
};
