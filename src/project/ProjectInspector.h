#pragma once

#include "project/ProjectInfo.h"

#include <QString>
#include <optional>

// Reads an unpacked game repository with a few plain line rules. Nothing here fails: whatever is missing,
// unreadable or malformed falls back to the record's defaults, and judging the result is left to the engine choice.
namespace ProjectInspector {

// The folder of the shallowest "project.godot" at most five levels below `folder`. Hidden folders and
// linked folders are never entered, so neither a large archive nor a link loop can trap the walk; nothing is found
// when `folder` itself is a link.
std::optional<QString> findProject(const QString& folder);

// The description of the project in `projectDir`, with the version absent unless the project declares one.
ProjectInfo inspect(const QString& projectDir);

} // namespace ProjectInspector
