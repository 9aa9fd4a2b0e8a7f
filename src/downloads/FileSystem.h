#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <optional>

// The few file operations the downloads need, with the system's reason in every error. What the launcher keeps in
// its own folder is opened only as a regular file and never through a symbolic link: a FIFO or device there would
// block the window, and a planted link would send its reads and writes elsewhere.
namespace FileSystem {

// Creates the folder and its missing parents; an existing folder is fine. Throws PlatformError.
void createFolder(const QString& folder);
// Renames within one file system; throws PlatformError naming both paths.
void rename(const QString& from, const QString& to);
// Removes a file, a link or a whole folder, best effort. A link is removed itself: what it points to is never touched.
void removeTree(const QString& path);
// Removes everything inside the folder, as `removeTree` does; the folder itself stays.
void removeContents(const QString& folder);
// Whether anything, even a dangling link, is at `path`.
bool occupied(const QString& path);

// Whether `path` itself is a symbolic link.
bool isLink(const QString& path);
// Whether `path` itself, not what a link there points to, is a regular file.
bool isRegularFile(const QString& path);
// Whether `path` itself, not what a link there points to, is a folder.
bool isRealFolder(const QString& path);
// Whether `inside`, or a folder between it and `folder` (which is below `folder`), or `folder` itself is a link.
bool linkOnTheWay(const QString& folder, const QString& inside);

// Opens the regular file at `path` in `mode` without following a link there and without blocking. For writing, what
// is at `path` and is not a regular file is removed first and the file created afresh; for reading only, it is left
// and the open fails. The system's reason when it cannot be opened.
std::optional<QString> openRegular(QFile& file, const QString& path, QIODevice::OpenMode mode);
// The whole content of the regular file at `path`, opened as above, when it holds at most `limit` bytes.
std::optional<QByteArray> readRegular(const QString& path, qint64 limit);
// Puts a regular file holding `content` at `path` in one step (a save file), so a kill leaves the old file or the
// new one. A save file writes through a link in its place: what is there and is not a regular file is removed first.
// False when it could not be written.
bool writeAtomically(const QString& path, const QByteArray& content);

} // namespace FileSystem
