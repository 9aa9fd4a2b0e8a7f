#pragma once

#include "project/ProjectInfo.h"

#include <QString>
#include <optional>

class ViewState;

// What the launcher folder holds, as far as playing is concerned.
namespace DiskState {

// The installed game's project folder.
std::optional<QString> project();
// Whether the engine build the description needs is installed; a description no build can run has none.
bool engineInstalledFor(const ProjectInfo& info);
// Sets the resting state from disk: ready when the game and the engine build its description needs are there, else
// not downloaded. A game found without a cached description has its own read and cached.
void refresh(ViewState& view);
// Removes every import marker: the game or the engine they were made with is about to be replaced.
void clearMarkers();
// Removes the launcher's folders that hold nothing, so that a run which ended early and kept nothing leaves nothing
// that looks downloaded.
void removeEmptyFolders();

} // namespace DiskState
