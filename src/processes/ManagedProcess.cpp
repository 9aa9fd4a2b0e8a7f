#include "processes/ManagedProcess.h"

#include "processes/PlatformError.h"

#include <QCoroSignal>
#include <QProcess>

#include <cstring>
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
    m_process->terminate();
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
    m_process->start();
    co_await ended;
    if (m_process->error() == QProcess::FailedToStart)
        throw PlatformError(m_process->errorString());
    // For a child ended by a signal QProcess reports the signal number as the exit code.
    co_return m_process->exitCode();
}

void ManagedProcess::terminate()
{
    // A child still starting already exists; waiting until it runs would lose a stop issued right after the start.
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

bool ManagedProcess::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

void ManagedProcess::readAvailable()
{
    consume(m_process->readAllStandardOutput());
}

void ManagedProcess::finish()
{
    readAvailable();
    if (!m_rest.isEmpty())
        deliver(std::exchange(m_rest, {}));
    emit ended();
}

void ManagedProcess::consume(const QByteArray& chunk)
{
    const qsizetype lastFeed = chunk.lastIndexOf('\n');
    m_rest.append(chunk);
    if (lastFeed < 0)
        return;
    const qsizetype complete = m_rest.size() - chunk.size() + lastFeed + 1;
    // The buffer holds only the unterminated rest before any line is handed out.
    const QByteArray bytes = std::exchange(m_rest, m_rest.sliced(complete));
    deliverLines(QByteArrayView(bytes).first(complete));
}

void ManagedProcess::deliverLines(QByteArrayView completeLines)
{
    const char* cursor = completeLines.data();
    const char* const end = cursor + completeLines.size();
    while (cursor < end) {
        const auto* feed = static_cast<const char*>(std::memchr(cursor, '\n', end - cursor));
        deliver(QByteArrayView(cursor, feed));
        cursor = feed + 1;
    }
}

void ManagedProcess::deliver(QByteArrayView line)
{
    // Decoded per complete line, so a character split across two reads arrives whole.
    m_onLine(m_decoder.decode(line));
}
