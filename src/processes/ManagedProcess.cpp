#include "processes/ManagedProcess.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "processes/LineLimit.h"
#include "processes/OutputPipe.h"

#include <QCoroSignal>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

qsizetype afterTheLastLine(QByteArrayView bytes)
{
    return bytes.crend() - std::find(bytes.crbegin(), bytes.crend(), '\n');
}

} // namespace

ManagedProcess::ManagedProcess(QString executable, QStringList arguments, LineBatchCallback onLines, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_onLines(std::move(onLines))
{
    m_process->setProgram(std::move(executable));
    m_process->setArguments(std::move(arguments));
    // The child's output goes to a pipe of our own (see `run`), so QProcess reads none.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A pipe as standard input would block a child that reads it; it gets the launcher's own instead.
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(m_process, &QProcess::finished, this, &ManagedProcess::finish);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit ended();
    });
}

ManagedProcess::ManagedProcess(QString executable, QStringList arguments, LineCallback onLine, QObject* parent)
    : ManagedProcess(std::move(executable), std::move(arguments), LineBatch::perLine(std::move(onLine)), parent)
{ }

ManagedProcess::~ManagedProcess()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Destroying a running QProcess kills its child with SIGKILL and blocks until it is gone. Instead the child is
    // asked to end and its QProcess is let go on purpose: it deletes itself once the child has exited, and is
    // leaked when the launcher quits first.
    m_process->disconnect(this);
    m_process->setParent(nullptr);
    connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    // Likewise its output is read on, so that a game saving as it ends never finds its output closed.
    m_output->setParent(nullptr);
    m_output->discardUntilTheEnd();
    signalGroup(SIGTERM);
}

void ManagedProcess::addEnvironment(const QString& name, const QString& value)
{
    m_addedEnvironment.insert(name, value);
}

QCoro::Task<int> ManagedProcess::run()
{
    if (!m_addedEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(m_addedEnvironment);
        m_process->setProcessEnvironment(environment);
    }
    m_output = new OutputPipe([this](QByteArray bytes) { receive(std::move(bytes)); }, this);
    // A session of its own makes the child the leader of a new process group, which the programs it starts join. It
    // also drops the controlling terminal, which setpgid alone would keep: reading the inherited standard input from a
    // background group of that terminal would stop the child. Only calls that are safe after a fork.
    const int output = m_output->writingEnd();
    m_process->setChildProcessModifier([output] {
        ::setsid();
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
    });
    // Listening before the start, which may report a failure right away.
    auto ended = qCoro(this, &ManagedProcess::ended);
    qCDebug(lcProcesses) << "starting" << m_process->program() << m_process->arguments();
    m_process->start();
    m_output->closeWritingEnd();
    co_await ended;
    if (m_process->error() == QProcess::FailedToStart) {
        delete std::exchange(m_output, nullptr);
        qCDebug(lcProcesses) << "could not start" << m_process->program() << m_process->errorString();
        throw PlatformError(m_process->errorString());
    }
    // For a child ended by a signal QProcess reports the signal number as the exit code.
    qCDebug(lcProcesses) << "ended" << m_process->program() << "status" << m_process->exitCode()
                         << (m_process->exitStatus() == QProcess::CrashExit ? "by a signal" : "");
    co_return m_process->exitCode();
}

void ManagedProcess::terminate()
{
    signalGroup(SIGTERM);
}

void ManagedProcess::kill()
{
    signalGroup(SIGKILL);
}

bool ManagedProcess::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

void ManagedProcess::receive(QByteArray bytes)
{
    consume(std::move(bytes));
    deliver();
}

void ManagedProcess::signalGroup(int signal)
{
    // A child still starting already exists; waiting until it runs would lose a stop issued right after the start.
    if (m_process->state() == QProcess::NotRunning)
        return;
    const auto child = static_cast<pid_t>(m_process->processId());
    // Zero or less would signal the launcher's own group.
    if (child <= 0)
        return;
    // A child that has not yet made its group is the only process that would belong to it.
    if (::kill(-child, signal) != 0)
        ::kill(child, signal);
}

void ManagedProcess::finish()
{
    // What the child wrote before it ended is all in the pipe now; a program it started may write on, unread.
    m_output->drain();
    delete std::exchange(m_output, nullptr);
    if (!m_rest.isEmpty())
        addBounded(std::exchange(m_rest, {}));
    deliver();
    emit ended();
}

void ManagedProcess::consume(QByteArray chunk)
{
    qsizetype from = 0;
    // The end of a line that an earlier read began.
    if (!m_rest.isEmpty() || m_cutting) {
        const qsizetype feed = chunk.indexOf('\n');
        if (feed < 0) {
            keepPartial(chunk);
            return;
        }
        m_batch.reserve(m_rest.size() + chunk.size());
        endLine(QByteArrayView(chunk).first(feed));
        from = feed + 1;
    }
    const qsizetype complete = from + afterTheLastLine(QByteArrayView(chunk).sliced(from));
    const QByteArrayView lines = QByteArrayView(chunk).sliced(from, complete - from);
    const QByteArray partial = chunk.sliced(complete);
    if (LineLimit::holdsALongerLine(lines)) {
        LineBatch(lines.toByteArray()).forEachLine([this](QByteArrayView line) { addBounded(line); });
    } else if (from == 0) {
        // Most reads begin with a line and hold no over-long one: their complete lines are the batch, uncopied.
        chunk.truncate(complete);
        m_batch = LineBatch(std::move(chunk));
    } else {
        m_batch.appendLines(lines);
    }
    keepPartial(partial);
}

void ManagedProcess::endLine(QByteArrayView tail)
{
    if (std::exchange(m_cutting, false))
        return;
    if (m_rest.isEmpty()) {
        addBounded(tail);
        return;
    }
    keepPartial(tail);
    if (!std::exchange(m_cutting, false))
        addBounded(std::exchange(m_rest, {}));
}

void ManagedProcess::keepPartial(QByteArrayView piece)
{
    if (m_cutting)
        return;
    // One byte past the limit tells a line that must be cut from one that just fits.
    m_rest.append(piece.first(std::min(piece.size(), LineLimit::maxLength + 1 - m_rest.size())));
    if (m_rest.size() <= LineLimit::maxLength)
        return;
    // Handed out with this read: a line that never ends must not wait for its line feed.
    addBounded(std::exchange(m_rest, {}));
    m_cutting = true;
}

void ManagedProcess::addBounded(QByteArrayView line)
{
    if (line.size() <= LineLimit::maxLength)
        m_batch.append(line);
    else
        m_batch.append(LineLimit::cut(line));
}

void ManagedProcess::deliver()
{
    // Only complete lines are handed on, so a character split across two reads arrives whole.
    if (!m_batch.isEmpty())
        m_onLines(std::exchange(m_batch, {}));
}
