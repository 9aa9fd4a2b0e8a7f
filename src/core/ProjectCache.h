#pragma once

#include "project/ProjectInfo.h"

#include <QString>
#include <optional>

class ViewState;

// The game's description cached as "info.json" in the launcher folder, so that the window can tell the game before
// anything is read from the project again.
namespace ProjectCache {

// What the file holds; nothing when it is missing, larger than any description, not a regular file or undecodable.
std::optional<ProjectInfo> read();
// Shows the description and caches it, whole or not at all.
void store(ViewState& view, const ProjectInfo& info);
// Without a cached description the placeholder's engine would be chosen, which need not be the game's own: the
// project on disk is read instead, and cached.
void adoptIfNothingCached(ViewState& view, const QString& project);

} // namespace ProjectCache
