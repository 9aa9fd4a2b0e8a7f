#pragma once

#include <QString>

// A fresh folder beside `destination` to unpack into. What was unpacked takes the destination's place only through
// `commit`, and the folder it replaces is first moved aside, so a process killed at any moment leaves at the
// destination either the complete old content, nothing, or the complete new content, never a half-unpacked one.
// Its name begins with "." like the folders moved aside; those that a killed launcher left behind are removed
// when the next staging folder is made beside them.
class StagingFolder
{
public:
    // Creates the destination's parent folder as well; throws PlatformError.
    explicit StagingFolder(QString destination);
    // Removes whatever is still in the staging folder.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    QString path() const { return m_path; }
    QString destination() const { return m_destination; }

    // Puts `entry` (the staging folder itself when empty, or something inside it) at the destination, replacing
    // what was there. Throws PlatformError, with the old content back in place.
    void commit(const QString& entry = {});

private:
    QString besideDestination(const QString& prefix) const;
    void removeLeftovers() const;

    QString m_destination;
    QString m_path;
};
