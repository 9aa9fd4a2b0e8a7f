#include "core/ProjectCache.h"

#include "base/LauncherFolder.h"
#include "core/ViewState.h"
#include "downloads/FileSystem.h"
#include "project/ProjectInspector.h"

#include <QDir>

namespace ProjectCache {

namespace {

// Far more than any game's description; the file is read whole at every start.
constexpr qint64 largestCachedInfo = 1024 * 1024;

} // namespace

std::optional<ProjectInfo> read()
{
    const std::optional<QByteArray> bytes = FileSystem::readRegular(LauncherFolder::infoJson(), largestCachedInfo);
    if (!bytes)
        return std::nullopt;
    return ProjectInfo::fromJson(*bytes);
}

void store(ViewState& view, const ProjectInfo& info)
{
    view.setInfo(info);
    // A cache that cannot be written only costs a read of the project at a later start.
    QDir().mkpath(LauncherFolder::root());
    FileSystem::writeAtomically(LauncherFolder::infoJson(), info.toJson());
}

void adoptIfNothingCached(ViewState& view, const QString& project)
{
    if (view.info() == ProjectInfo::placeholder())
        store(view, ProjectInspector::inspect(project));
}

} // namespace ProjectCache
