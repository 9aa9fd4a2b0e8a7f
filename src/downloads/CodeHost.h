#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The one code host every download comes from. The shipped program always uses the default; tests give a loopback one.
struct CodeHost
{
    QString scheme = QStringLiteral("https");
    // The host name, with ":port" when it is not the scheme's own.
    QString host = QStringLiteral("github.com");

    // The address of `path` (which begins with "/") on this host; invalid when the parts do not form one.
    QUrl url(const QString& path) const;

    QUrl repositoryPage() const;
    // The game's source archive, branch main.
    QUrl gameArchive() const;
    // An engine release's archive and its checksum list; `release` is a name such as "4.3-stable".
    QUrl engineArchive(const QString& release, const QString& zipName) const;
    QUrl checksumList(const QString& release) const;
    // The source archive of an add-on repository declared by `repository` (with or without ".git"); nothing when
    // that address is not a repository on this host, reached with this host's scheme.
    std::optional<QUrl> addonArchive(const QString& repository) const;
};
