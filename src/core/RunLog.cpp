#include "core/RunLog.h"

#include "base/PlatformError.h"
#include "core/MainThread.h"

#include <QByteArrayView>

#include <algorithm>
#include <utility>

namespace {

constexpr size_t enoughToWrite = 1024 * 1024;

} // namespace

RunLog::RunLog(QString folder, std::function<void(const QString&)> onFailure, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_limits(RunLogLimits::current())
    , m_onFailure(std::move(onFailure))
    , m_thread([this] { work(); })
{ }

RunLog::~RunLog()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RunLog::begin()
{
    mark(Mark::Kind::begin);
}

void RunLog::end()
{
    mark(Mark::Kind::end);
}

void RunLog::record(const QByteArray& lines)
{
    {
        const std::lock_guard lock(m_lock);
        const bool wasEmpty = m_waiting.empty() && m_marks.empty();
        m_waiting.append(lines.constData(), size_t(lines.size()));
        dropOldestLines();
        // A flood is written as each megabyte is there, before the flush period is over, so that the two buffers
        // stay small.
        const bool full = m_waiting.size() >= std::min(enoughToWrite, size_t(m_limits.maxBytes));
        // Lines that find others waiting go with them; only the first ones wake the thread.
        if (!wasEmpty && (!full || m_hurry))
            return;
        m_hurry = m_hurry || full;
    }
    m_wake.notify_one();
}

void RunLog::waitUntilWritten()
{
    std::unique_lock lock(m_lock);
    m_hurry = true;
    m_wake.notify_one();
    m_idle.wait(lock, [this] { return m_waiting.empty() && m_marks.empty() && !m_working; });
}

void RunLog::mark(Mark::Kind kind)
{
    {
        const std::lock_guard lock(m_lock);
        m_marks.push_back({ kind, m_waiting.size(), QDateTime::currentDateTime() });
        m_hurry = true;
    }
    m_wake.notify_one();
}

void RunLog::dropOldestLines()
{
    // A disk that cannot keep up loses the oldest lines waiting beyond twice the byte limit, down to the limit, as
    // the file keeps only the newest ones anyway. Lines of an earlier run, before a mark, are never dropped.
    const auto limit = size_t(m_limits.maxBytes);
    if (m_waiting.size() <= 2 * limit || !m_marks.empty())
        return;
    const size_t feed = m_waiting.find('\n', m_waiting.size() - limit);
    m_waiting.erase(0, feed == std::string::npos ? m_waiting.size() : feed + 1);
}

void RunLog::work()
{
    for (;;) {
        const Work next = nextWork();
        carryOut(next.marks);
        if (next.stop)
            break;
    }
    // Stopped with a run under way: the launcher quits, and the run's file is finished like any other.
    close();
}

RunLog::Work RunLog::nextWork()
{
    std::unique_lock lock(m_lock);
    m_working = false;
    m_idle.notify_all();
    const auto waiting = [this] { return !m_waiting.empty() || !m_marks.empty(); };
    m_wake.wait(lock, [&] { return m_stopping || waiting(); });
    // Lines wait for the rest of the flush period, so that each flush is one write; a run's start or end is done at
    // once.
    m_wake.wait_for(lock, m_limits.flushEvery, [this] { return m_stopping || m_hurry; });
    m_taken.clear();
    m_taken.swap(m_waiting);
    Work next { std::exchange(m_marks, {}), m_stopping && !waiting() };
    m_hurry = false;
    m_working = !m_taken.empty() || !next.marks.empty();
    return next;
}

void RunLog::carryOut(const std::vector<Mark>& marks)
{
    size_t written = 0;
    for (const Mark& mark : marks) {
        writeLines(written, mark.at);
        written = mark.at;
        if (mark.kind == Mark::Kind::begin)
            open(mark.start);
        else
            close();
    }
    writeLines(written, m_taken.size());
}

void RunLog::open(const QDateTime& start)
{
    close();
    m_writer.emplace(m_folder, m_limits.maxBytes, m_limits.keptFiles);
    try {
        m_writer->open(start);
    } catch (const PlatformError& failure) {
        giveUp(failure.description);
    }
}

void RunLog::writeLines(size_t from, size_t to)
{
    if (!m_writer || from == to)
        return;
    try {
        m_writer->write(QByteArrayView(m_taken.data() + from, qsizetype(to - from)));
    } catch (const PlatformError& failure) {
        giveUp(failure.description);
    }
}

void RunLog::close()
{
    if (!m_writer)
        return;
    try {
        m_writer->close();
    } catch (const PlatformError& failure) {
        giveUp(failure.description);
    }
    m_writer.reset();
}

void RunLog::giveUp(const QString& reason)
{
    // What was written stays; the rest of the run is not tried again, so the failure is told once.
    m_writer.reset();
    MainThread::post(this, [this, reason] { m_onFailure(reason); });
}
