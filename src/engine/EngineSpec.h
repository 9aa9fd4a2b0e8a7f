#pragma once

#include "base/HostPlatform.h"

#include <QString>

// One official engine build: the release name and whether it is the build with C# support. Only the constructor
// sets them, so every spec holds a release name.
class EngineSpec
{
public:
    // Throws SetupError unless `version` is a release name such as "4.3-stable": it names folders and files, so
    // nothing else may reach a path through it.
    EngineSpec(QString version, bool mono = false);

    const QString& version() const { return m_version; }
    bool mono() const { return m_mono; }

    // The release archive's file name for the platform.
    QString zipName(const HostPlatform& platform = HostPlatform::current()) const;
    // The build's folder name inside "Engine", which also names its import marker.
    QString folderName() const;
    QString folder() const;

    friend bool operator==(const EngineSpec&, const EngineSpec&) = default;

private:
    QString m_version;
    bool m_mono = false;
};
