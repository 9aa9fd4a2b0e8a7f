#include "downloads/DownloadTarget.h"
#include "base/LauncherFolder.h"

#include "downloads/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// Distinct for every address, and readable: the add-ons' archives all end in "HEAD.zip".
QString nameFor(const QUrl& address)
{
    const QByteArray digest = QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(16)) + '-' + address.fileName();
}

} // namespace

DownloadTarget::DownloadTarget(const QUrl& address)
    : m_path(folder() + '/' + nameFor(address))
{
    FileSystem::createFolder(folder());
}

DownloadTarget::~DownloadTarget()
{
    QFile::remove(m_path);
    // Only once nothing is kept in it.
    QDir().rmdir(folder());
}

QString DownloadTarget::folder()
{
    return LauncherFolder::downloads();
}
