#pragma once

#include "base/HostPlatform.h"

#include <QString>

namespace Paths {

// The per-user application data folder: the one the platform reports when it is an absolute path,
// else the home folder followed by the platform's usual place.
QString userDataFolder(const QString& reported, const QString& home, const HostPlatform& platform);
QString userDataFolder();

// The disk space the folder's entries take, hidden ones included; symbolic links count as themselves.
// 0 for a folder that is missing or unreadable; unreadable sub-folders are passed over.
qint64 folderSize(const QString& folder);

} // namespace Paths
