#include "processes/ManagedProcess.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "processes/LineLimit.h"

#include <QCoroSignal>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <utility>

ManagedProcess::ManagedProcess(QString executable, QStringList arguments, LineCallback onLine, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_onLine(std::move(onLine))
    // Stateless, so a broken end of one line never spills into the next; a byte-order mark is a character here.
    , m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
    m_process->setProgram(std::move(executable));
    m_process->setArguments(std::move(arguments));
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // A pipe as standard input would block a child that reads it; it gets the launcher's own instead.
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // A session of its own makes the child the leader of a new process group, which the programs it starts join. It
    // also drops the controlling terminal, which setpgid alone would keep: reading the inherited standard input from a
    // background group of that terminal would stop the child.
    m_process->setChildProcessModifier([] { ::setsid(); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ManagedProcess::readAvailable);
    connect(m_process, &QProcess::finished, this, &ManagedProcess::finish);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit ended();
    });
}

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
    // Listening before the start, which may report a failure right away.
    auto ended = qCoro(this, &ManagedProcess::ended);
    qCDebug(lcProcesses) << "starting" << m_process->program() << m_process->arguments();
    m_process->start();
    co_await ended;
    if (m_process->error() == QProcess::FailedToStart) {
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

void ManagedProcess::readAvailable()
{
    consume(m_process->readAllStandardOutput());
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
    readAvailable();
    if (!m_rest.isEmpty())
        deliverBounded(std::exchange(m_rest, {}));
    emit ended();
}

void ManagedProcess::consume(QByteArrayView chunk)
{
    const char* cursor = chunk.data();
    const char* const end = cursor + chunk.size();
    while (cursor < end) {
        const auto* feed = static_cast<const char*>(std::memchr(cursor, '\n', end - cursor));
        if (!feed) {
            keepPartial(QByteArrayView(cursor, end));
            return;
        }
        endLine(QByteArrayView(cursor, feed));
        cursor = feed + 1;
    }
}

void ManagedProcess::endLine(QByteArrayView tail)
{
    if (std::exchange(m_cutting, false))
        return;
    // Most lines arrive whole in one chunk and are handed out without a copy.
    if (m_rest.isEmpty()) {
        deliverBounded(tail);
        return;
    }
    keepPartial(tail);
    if (!std::exchange(m_cutting, false))
        deliverBounded(std::exchange(m_rest, {}));
}

void ManagedProcess::keepPartial(QByteArrayView piece)
{
    if (m_cutting)
        return;
    // One byte past the limit tells a line that must be cut from one that just fits.
    m_rest.append(piece.first(std::min(piece.size(), LineLimit::maxLength + 1 - m_rest.size())));
    if (m_rest.size() <= LineLimit::maxLength)
        return;
    // Handed out at once: a line that never ends must not wait for its line feed.
    deliverBounded(std::exchange(m_rest, {}));
    m_cutting = true;
}

void ManagedProcess::deliverBounded(QByteArrayView line)
{
    if (line.size() <= LineLimit::maxLength)
        deliver(line);
    else
        m_onLine(m_decoder.decode(LineLimit::keptBytes(line)) + LineLimit::mark);
}

void ManagedProcess::deliver(QByteArrayView line)
{
    // Decoded per complete line, so a character split across two reads arrives whole.
    m_onLine(m_decoder.decode(line));
}
