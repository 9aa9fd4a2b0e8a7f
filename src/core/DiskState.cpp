/*
 * Derives the resting state from the launcher folder itself. A refresh looks for the project, lets
 * the cache adopt its description, then asks whether the matching engine binary exists. The two
 * cleanup functions change the disk and leave the view alone.
 */
#include "core/DiskState.h"

#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "core/ProjectCache.h"
#include "core/ViewState.h"
#include "downloads/FileSystem.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

#include <QDir>

namespace DiskState {

std::optional<QString> project()
{
    return ProjectInspector::findProject(LauncherFolder::game());
}

bool engineInstalledFor(const ProjectInfo& info)
{
    try {
        return EngineChoice::binary(EngineChoice::spec(info)).has_value();
    } catch (const SetupError&) {
        // The reason shows when Play is pressed.
        return false;
    }
}

void refresh(ViewState& view)
{
    const std::optional<QString> found = project();
    if (found)
        ProjectCache::adoptIfNothingCached(view, *found);
    // Read after the adoption above, so a description just taken from disk decides the engine.
    // Without a project the engine is not looked up.
    view.rest(found && engineInstalledFor(view.info()) ? AppState::ready() : AppState::notDownloaded());
}

void clearMarkers()
{
    const QDir root(LauncherFolder::root());
    for (const QString& name :
         root.entryList({ LauncherFolder::importMarkerPattern() },
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive))
        FileSystem::removeTree(root.filePath(name));
}

void removeEmptyFolders()
{
    // rmdir removes only what is empty.
    for (const QString& folder : { LauncherFolder::downloads(), LauncherFolder::engines(), LauncherFolder::game(),
                                   LauncherFolder::manifests() })
        QDir().rmdir(folder);
    // Goes last: the root can be empty only once its subfolders are gone.
    QDir().rmdir(LauncherFolder::root());
}

} // namespace DiskState
