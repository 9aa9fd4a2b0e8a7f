#pragma once

#include <QString>
#include <QtGlobal>

// A small tmpfs file system mounted on a folder for as long as this object lives, so that a test can run out of room
// on a real disk. Mounting needs root; where it cannot be done, `skipReason` tells why and the test skips.
class SmallDisk
{
public:
    // Creates the folder when it is missing.
    SmallDisk(QString folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }

    // Writes `name` on the disk until the disk is full; the test removes it.
    void fill(const QString& name) const;

private:
    QString m_folder;
    QString m_skipReason;
};
