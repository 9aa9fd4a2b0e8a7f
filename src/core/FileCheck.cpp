/*
 * Runs the content check on a worker thread and mirrors its progress on the object's own thread.
 * The coroutine and the worker share one Progress object: the worker writes byte counts into it, a
 * timer polls them, and cancelling sets its stop flag. The outcome is cleared at the start and set
 * again only by a check that finished without being cancelled.
 */
#include "core/FileCheck.h"

#include "base/LogCategories.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

namespace {

// On the worker thread: the parts and the shared progress are its own copies, so nothing of the model is touched.
std::optional<InstallChecker::Finding> checkContents(QList<InstalledPart> parts,
                                                     std::shared_ptr<InstallChecker::Progress> progress)
{
    return InstallChecker::byContent(parts, *progress);
}

} // namespace

QString FileCheck::Outcome::summary() const
{
    if (damagedFiles == 0)
        return QCoreApplication::translate("FileCheck", "All %n installed files are intact.", nullptr, int(files));
    return QCoreApplication::translate("FileCheck", "%1 of %n installed files are damaged.", nullptr, int(files))
        .arg(damagedFiles);
}

FileCheck::FileCheck(QObject* parent)
    : QObject(parent)
{
    m_poll.setInterval(progressIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &FileCheck::showProgress);
}

QCoro::Task<> FileCheck::run(QList<InstalledPart> parts, CancelToken cancel)
{
    // The object may be destroyed while the worker reads; this pointer tells the resumed coroutine
    // not to touch members.
    const QPointer<FileCheck> self(this);
    setOutcome(std::nullopt);
    m_shared = std::make_shared<InstallChecker::Progress>();
    m_progress = 0;
    setRunning(true);
    emit progressChanged();
    m_poll.start();
    const QObject reactions;
    // The callback holds the shared progress, not this object, so it stays valid whatever happens
    // to the object.
    const std::shared_ptr<InstallChecker::Progress> shared = m_shared;
    cancel.onCancel(&reactions, [shared] { shared->stop = true; });
    qCDebug(lcModel) << "checking the files of" << parts.size() << "parts";
    const std::optional<InstallChecker::Finding> finding = co_await QtConcurrent::run(checkContents, parts, shared);
    if (!self)
        co_return;
    m_poll.stop();
    // The token is asked as well, because it may trip after the worker has already returned a
    // complete finding.
    if (finding && !cancel.isCancelled())
        setOutcome(Outcome { finding->files, finding->damagedFiles, finding->damaged });
    qCDebug(lcModel) << "file check" << (m_outcome ? m_outcome->summary() : QStringLiteral("cancelled"));
    setRunning(false);
}

void FileCheck::forget()
{
    setOutcome(std::nullopt);
}

void FileCheck::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

void FileCheck::setOutcome(std::optional<Outcome> outcome)
{
    // Clearing what is already clear stays silent; any other call emits, even for an equal result.
    if (!m_outcome && !outcome)
        return;
    m_outcome = std::move(outcome);
    emit outcomeChanged();
}

void FileCheck::showProgress()
{
    const qint64 listed = m_shared->bytesListed;
    // The total stays 0 until the manifests are read, hence the guard against dividing by zero.
    // With 50 of 200 bytes checked the fraction is 0.25.
    const double fraction = listed > 0 ? double(m_shared->bytesChecked) / double(listed) : 0;
    if (fraction == m_progress)
        return;
    m_progress = fraction;
    emit progressChanged();
}
