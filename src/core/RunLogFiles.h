#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Desktop;

// The run logs in the launcher folder's Logs folder: one file for each Play, named by the time it started.
namespace RunLogFiles {

// "2026-12-18 21-42-05.log" for a run started then, in local time; the second run started within the same second is
// "2026-12-18 21-42-05 2.log", the third " 3", and so on.
QString name(const QDateTime& start, int number);
bool isRunLog(const QString& name);
// The run logs in `folder`, oldest first by the times and numbers in their names. Other files there are not ours.
QStringList oldestFirst(const QString& folder);
// Makes the folder when it is missing; a link in its place is removed, never followed. Throws PlatformError.
void makeFolder(const QString& folder);
// "Show Log Files": opens the Logs folder in the file browser with the newest log picked, after making the folder
// when it is missing.
void show(Desktop& desktop);

} // namespace RunLogFiles
