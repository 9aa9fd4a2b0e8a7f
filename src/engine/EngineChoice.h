#pragma once

#include "base/HostPlatform.h"
#include "engine/EngineSpec.h"
#include "project/ProjectInfo.h"

#include <QString>
#include <optional>

// Which engine build a project needs, and where an installed one keeps its program.
namespace EngineChoice {

// Throws SetupError when the project cannot run on any build this launcher offers.
EngineSpec spec(const ProjectInfo& info);
// The installed build's program, when there is one the user may execute and neither it nor a folder on the way
// from the build's folder (included) is a link.
std::optional<QString> binary(const EngineSpec& spec, const HostPlatform& platform = HostPlatform::current());
// Where the official Linux archive puts the build's program.
QString linuxProgram(const EngineSpec& spec, const HostPlatform& platform);

} // namespace EngineChoice
