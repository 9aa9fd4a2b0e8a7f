#include "core/SetupJob.h"

#include "base/LogCategories.h"

#include <QPointer>

SetupJob::SetupJob(QObject* parent)
    : QObject(parent)
{ }

bool SetupJob::start(Work work)
{
    if (m_running)
        return false;
    m_cancel = CancelSource();
    qCDebug(lcModel) << "job starts";
    // Running before the work begins: a job with nothing to do ends inside run(), before the task is stored.
    setRunning(true);
    m_task.emplace(run(std::move(work), m_cancel.token()));
    return true;
}

void SetupJob::cancel()
{
    if (!m_running)
        return;
    qCDebug(lcModel) << "job cancelled";
    m_cancel.cancel();
}

QCoro::Task<> SetupJob::run(Work work, CancelToken token)
{
    const QPointer<SetupJob> self(this);
    co_await work(std::move(token));
    if (!self)
        co_return;
    qCDebug(lcModel) << "job ends";
    self->setRunning(false);
}

void SetupJob::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}
