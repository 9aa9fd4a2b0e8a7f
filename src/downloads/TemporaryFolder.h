#pragma once

#include <QString>

// A fresh folder "Tarvel-<UUID>" in the system's temporary folder for one download step, removed with everything
// in it when the step ends, however it ends.
class TemporaryFolder
{
public:
    // Throws PlatformError when the folder cannot be created.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + '/' + name; }

private:
    QString m_path;
};
