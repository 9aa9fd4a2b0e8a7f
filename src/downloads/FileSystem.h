#pragma once

#include <QString>

// The few file operations the downloads need, with the system's reason in every error.
namespace FileSystem {

// Creates the folder and its missing parents; an existing folder is fine. Throws PlatformError.
void createFolder(const QString& folder);
// Renames within one file system; throws PlatformError naming both paths.
void rename(const QString& from, const QString& to);
// Removes a file, a link or a whole folder, best effort. A link is removed itself: what it points to is never touched.
void removeTree(const QString& path);
// Whether anything, even a dangling link, is at `path`.
bool occupied(const QString& path);

} // namespace FileSystem
