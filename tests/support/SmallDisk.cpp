/*
 * Mounts a tmpfs of the given size and detaches it again at the end. An empty skip reason stands
 * for a successful mount, so each failing path has to set one.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(QString folder, qint64 bytes)
    : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small tmpfs needs root, and this test runs as another user");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options.constData()) != 0)
        m_skipReason
            = QStringLiteral("a tmpfs could not be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    // Without this check a folder that was never mounted would be unmounted. MNT_DETACH works even
    // while files there are open.
    if (mounted())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::fill(const QString& name) const
{
    QFile file(m_folder + '/' + name);
    // Unbuffered, so that each write reaches the disk at once and a full disk shows as a short or
    // failed write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot write %s to fill the disk", qPrintable(file.fileName()));
    const QByteArray piece(64 * 1024, 'f');
    while (file.write(piece) == piece.size()) { }
}
