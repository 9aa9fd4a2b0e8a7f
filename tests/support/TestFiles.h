#pragma once

#include "engine/EngineSpec.h"

#include <QByteArray>
#include <QString>

namespace TestFiles {

// Writes `content` to `path`, creating the missing folders; fails the process loudly when it cannot.
void write(const QString& path, const QByteArray& content = {});
// The same, then makes the file executable by its owner.
void writeExecutable(const QString& path, const QByteArray& content = "#!/bin/sh\n");
// Where an installed build keeps its program on this platform, as the official archives lay it out.
QString engineProgram(const EngineSpec& spec);
// Removes the launcher folder so a test starts from nothing on disk.
void clearLauncherFolder();

} // namespace TestFiles
