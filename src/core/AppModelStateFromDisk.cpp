#include "base/LauncherFolder.h"
#include "core/AppModel.h"

#include "base/SetupError.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

void AppModel::refreshState()
{
    m_projectURL = ProjectInspector::findProject(LauncherFolder::game());
    if (m_projectURL)
        adoptIfNothingCached(*m_projectURL);
    const bool playable = m_projectURL && engineInstalledFor(m_info);
    setState(playable ? AppState::ready() : AppState::notDownloaded());
    setStepText({});
    setProgress(std::nullopt);
    setDetail({});
}

bool AppModel::engineInstalledFor(const ProjectInfo& info) const
{
    try {
        return EngineChoice::binary(EngineChoice::spec(info)).has_value();
    } catch (const SetupError&) {
        // A project no engine can run counts as missing its engine; the reason shows when Play is pressed.
        return false;
    }
}
