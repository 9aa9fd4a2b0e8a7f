#include "TestFiles.h"

#include "downloads/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestFiles {

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write the test file %s", qPrintable(path));
}

void writeExecutable(const QString& path, const QByteArray& content)
{
    write(path, content);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

void clearLauncherFolder()
{
    QDir(Paths::root()).removeRecursively();
}

} // namespace TestFiles
