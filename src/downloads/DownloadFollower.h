#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Reads a download's file close behind FileDownloader as the file is written (the archive's digest, say), so that its
// work is done soon after the last byte arrives instead of starting then. FileDownloader tells it, on the main
// thread, what the file holds, and stops taking bytes from the network while the follower asks it to wait.
class DownloadFollower : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DownloadFollower() override;

    // The file at `path` begins anew, with its first `kept` bytes already in it (0: it is empty); what was told of
    // the file before no longer holds. The file is open for writing when this is told.
    virtual void begin(const QString& path, qint64 kept) = 0;
    // The file now holds `size` bytes.
    virtual void grew(qint64 size) = 0;
    // Whether the writer should take no more bytes for now. Once this has answered true, caughtUp follows when the
    // writer may go on.
    virtual bool asksToWait() = 0;
    // The file was removed: the follower lets go of it at once, so that its room on the disk is free again.
    virtual void removed() = 0;

signals:
    void caughtUp();
};
