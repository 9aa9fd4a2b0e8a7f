#pragma once

#include <QString>
#include <optional>

namespace AddonPath {

// The folder an add-on declared at `path` goes to: `repoRoot` joined with `path`, when that lies strictly inside
// `repoRoot` even after following the symbolic links already on disk. Nothing for an empty or absolute path, one
// with a ".." component, or one that leads elsewhere: a hostile declaration must never make the launcher replace a
// folder outside the game.
std::optional<QString> confined(const QString& repoRoot, const QString& path);

} // namespace AddonPath
