#pragma once

#include "downloads/HostPlatform.h"
#include "engine/EngineSpec.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <optional>

// Chooses the engine build a project needs and finds an installed one.
class EngineManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Throws SetupError when the project cannot run on any build this launcher offers.
    static EngineSpec spec(const ProjectInfo& info);
    // The installed build's program, when there is one the user may execute.
    static std::optional<QString> binary(const EngineSpec& spec,
                                         const HostPlatform& platform = HostPlatform::current());
};
