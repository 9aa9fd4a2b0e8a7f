#pragma once

#include "base/HostPlatform.h"

#include <QString>

namespace SavesFolder {

// The folder name the engine derives from the project's name for its user data.
QString folderName(const QString& projectName);
// Where the engine keeps the game's saved games.
QString location(const QString& projectName, const HostPlatform& platform = HostPlatform::current());

} // namespace SavesFolder
