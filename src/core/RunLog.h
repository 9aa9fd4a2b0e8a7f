#pragma once

#include "core/RunLogLimits.h"
#include "core/RunLogWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes each run's lines to a file of its own in the Logs folder (RunLogWriter), on a thread of its own: the main
// thread only copies what it hands over into a buffer. The lines reach the disk once per flush period (RunLogLimits)
// and when the run ends. A run whose file cannot be written goes on without it; `onFailure` hears the system's reason
// once, on the main thread. The thread is made with the object and ends with it, after writing what it was given.
class RunLog : public QObject
{
    Q_OBJECT
public:
    RunLog(QString folder, std::function<void(const QString& reason)> onFailure, QObject* parent = nullptr);
    ~RunLog() override;

    // A run starts now; the lines recorded from here on are its own.
    void begin();
    // Cleaned lines, each followed by a line feed.
    void record(const QByteArray& lines);
    void end();
    // Blocks until what was handed over is on disk, the last run's file joined.
    void waitUntilWritten();

private:
    // A run's start or end, at its place among the lines waiting.
    struct Mark
    {
        enum class Kind { begin, end } kind;
        size_t at = 0;
        QDateTime start;
    };

    struct Work
    {
        std::vector<Mark> marks;
        bool stop = false;
    };

    void mark(Mark::Kind kind);
    void dropOldestLines();
    void work();
    Work nextWork();
    void carryOut(const std::vector<Mark>& marks);
    void open(const QDateTime& start);
    void writeLines(size_t from, size_t to);
    void close();
    void giveUp(const QString& reason);

    const QString m_folder;
    const RunLogLimits m_limits;
    const std::function<void(const QString&)> m_onFailure;

    // Shared with the thread, under the lock. The two buffers trade places at each flush and keep their memory, so
    // that a flood of lines allocates nothing.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::string m_waiting;
    std::vector<Mark> m_marks;
    bool m_hurry = false;
    bool m_working = false;
    bool m_stopping = false;

    // The thread's own.
    std::string m_taken;
    std::optional<RunLogWriter> m_writer;

    std::thread m_thread;
};
