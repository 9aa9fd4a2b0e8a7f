#pragma once

#include "engine/EngineSpec.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace TestFiles {

// Writes `content` to `path`, creating the missing folders; fails the process loudly when it cannot.
void write(const QString& path, const QByteArray& content = {});
// The same, then makes the file executable by its owner.
void writeExecutable(const QString& path, const QByteArray& content = "#!/bin/sh\n");
// Where an installed build keeps its program on this platform, as the official archives lay it out.
QString engineProgram(const EngineSpec& spec);
// The whole content of a file, or "<unreadable>".
QByteArray contentOf(const QString& path);
// The "Tarvel-*" download folders now in the temporary folder.
QStringList downloadFolders();
// Every file below `folder` (relative path -> content); links are listed with their target as content.
QMap<QString, QByteArray> filesBelow(const QString& folder);
// Removes the launcher folder so a test starts from nothing on disk.
void clearLauncherFolder();
// Writes the manifest of every file `folder` holds now, as an installation from an archive of them would.
void writeManifestOf(const QString& folder);

} // namespace TestFiles
