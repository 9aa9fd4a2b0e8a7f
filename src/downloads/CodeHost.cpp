/*
 * Builds the download addresses from the scheme and host held in the struct, so changing those two
 * moves them together. Fixed paths go through url(), while an add-on's address arrives whole and
 * must match the same scheme and host before its archive address is derived.
 */
#include "downloads/CodeHost.h"

namespace {

const QString releasesPath = QStringLiteral("/godotengine/godot-builds/releases/download/");

} // namespace

QUrl CodeHost::url(const QString& path) const
{
    return QUrl(scheme + QStringLiteral("://") + host + path, QUrl::StrictMode);
}

QUrl CodeHost::repositoryPage() const
{
    return url(QStringLiteral("/quillon/godot-tarvel"));
}

QUrl CodeHost::gameArchive() const
{
    return url(QStringLiteral("/quillon/godot-tarvel/archive/refs/heads/main.zip"));
}

QUrl CodeHost::engineArchive(const QString& release, const QString& zipName) const
{
    return url(releasesPath + release + '/' + zipName);
}

QUrl CodeHost::checksumList(const QString& release) const
{
    return url(releasesPath + release + QStringLiteral("/SHA512-SUMS.txt"));
}

std::optional<QUrl> CodeHost::addonArchive(const QString& repository) const
{
    QString address = repository;
    // The archive path is appended to the repository's page, so the suffix has to go first:
    // "/a/b.git" gives "/a/b/archive/HEAD.zip".
    if (address.endsWith(QLatin1String(".git")))
        address.chop(4);
    // The authority holds any user name and port as well, so only this very host matches.
    const QUrl page(address, QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != scheme || page.host().isEmpty() || page.authority() != host)
        return std::nullopt;
    const QUrl archive(address + QStringLiteral("/archive/HEAD.zip"), QUrl::StrictMode);
    if (!archive.isValid())
        return std::nullopt;
    return archive;
}
