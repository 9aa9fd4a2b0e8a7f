#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Zip archives for tests, written by bsdtar the way the code host and the engine releases lay them out.
// A helper that cannot write its archive fails the process loudly.
namespace Archives {

// Relative path -> content.
using Files = QMap<QString, QByteArray>;

// Zips the file or folder at `path` as the archive's one top-level entry, named as on disk.
void zipAsTopEntry(const QString& zip, const QString& path);
// Zips `files` inside the one top-level folder `top`; the code host's add-on archives hold "<repo>-<ref>/".
void zipInFolder(const QString& zip, const QString& top, const Files& files);

// The code host's archive of the branch main: everything inside "<repo>-main/".
void gameArchive(const QString& zip, const QString& repo, const Files& files);
// An official Linux engine archive for the release `version` (such as "4.3-stable"): the engine stand-in,
// executable unless asked otherwise, as its one entry "Godot_v<version>_linux.x86_64".
void engineArchive(const QString& zip, const QString& version, bool executable = true);
// A zip without a single entry.
void emptyArchive(const QString& zip);
QString linuxEngineName(const QString& version);
// A release's SHA512-SUMS.txt listing the given files by their file names.
QByteArray checksumList(const QStringList& files);

// One file entry whose name is taken verbatim, such as "../evil" or "/abs/file" (without '|', '&' or '\').
void zipWithEntryNamed(const QString& zip, const QString& entryName, const QByteArray& content = "planted\n");
// A symbolic link entry `link` -> `target`, then the file entry `link` + "/" + `file`, which goes through it.
void zipWithEntryThroughSymlink(const QString& zip, const QString& link, const QString& target, const QString& file);
// One stored file entry written as tools write archives beyond 4 GB: every size and offset in the ZIP64 records and
// extra fields, their classic fields all ones. The directory claims `claimedSize` bytes for the entry (its true
// size when -1), so a test can claim more than any disk holds without writing it.
void zip64Archive(const QString& zip, const QString& name, const QByteArray& content, qint64 claimedSize = -1);
// Runs bsdtar to its end with the given locale and returns its exit status.
int runBsdtar(const QStringList& arguments, const QString& locale = "C.UTF-8");

// The first `length` bytes of `zip`.
void writeTruncatedCopy(const QString& zip, const QString& copy, qint64 length);

} // namespace Archives
