#pragma once

#include "base/CancelToken.h"
#include "downloads/DownloadFollower.h"

#include <QCoroTask>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The SHA-512 digest of a download's file, worked out on a thread of its own while FileDownloader writes the file,
// so that it is ready within moments of the last byte. The thread reads the file itself, just behind the writer (from
// the page cache), so the digest is that of the bytes on disk; a resumed file has its kept part read first, and a file
// that begins anew has its digest begun anew. While the thread is past the kept part and more than a few megabytes
// behind, it asks the writer to wait, so a network faster than the digest never leaves much to read after the end.
class ArchiveDigest : public DownloadFollower
{
    Q_OBJECT

public:
    struct Result
    {
        QString hex;
        // The bytes the digest covers: all the file held when finish was called.
        qint64 bytes = 0;
    };

    ArchiveDigest();
    // Stops the thread within one piece of reading, whatever is left.
    ~ArchiveDigest() override;

    void begin(const QString& path, qint64 kept) override;
    void grew(qint64 size) override;
    bool asksToWait() override;
    void removed() override;

    // The digest of all the file holds since the last beginning, once the thread has read it. Throws PlatformError
    // when the file could not be read, and Cancelled at once when `cancel` is tripped.
    QCoro::Task<Result> finish(CancelToken cancel);

signals:
    // Wakes a finish: the thread has answered, or the cancel was tripped.
    void settled();

private:
    // What the thread works on; guarded by m_mutex.
    struct Shared
    {
        // Counts the beginnings: the thread drops what it read for an earlier one.
        quint64 generation = 0;
        // The file of the latest beginning, opened for the thread, until it takes it; then the file it reads.
        int pendingDescriptor = -1;
        int descriptor = -1;
        QString path;
        qint64 kept = 0;
        qint64 written = 0;
        qint64 hashed = 0;
        QString failure;
        bool writerWaits = false;
        bool finishing = false;
        bool stopping = false;
    };
    struct Outcome
    {
        quint64 generation = 0;
        Result result;
        QString failure;
    };

    void work();
    bool behindTooFar(qint64 limit) const;
    void tellWriterIfCaughtUp();
    void settle(Outcome outcome);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Shared m_shared;
    std::optional<Outcome> m_outcome;
    std::thread m_thread;
};
