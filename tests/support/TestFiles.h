#pragma once

#include <QByteArray>
#include <QString>

namespace TestFiles {

// Writes `content` to `path`, creating the missing folders; fails the process loudly when it cannot.
void write(const QString& path, const QByteArray& content = {});
// The same, then makes the file executable by its owner.
void writeExecutable(const QString& path, const QByteArray& content = "#!/bin/sh\n");
// Removes the launcher folder so a test starts from nothing on disk.
void clearLauncherFolder();

} // namespace TestFiles
