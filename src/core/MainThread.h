#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

namespace MainThread {

// Runs `job` in the thread of `context`: at once when already there, else queued in posting order.
// A queued job whose context is destroyed before it runs is dropped.
template<class Job> void post(QObject* context, Job&& job)
{
    if (!context)
        return;
    if (QThread::currentThread() == context->thread())
        job();
    else
        QMetaObject::invokeMethod(context, std::forward<Job>(job), Qt::QueuedConnection);
}

} // namespace MainThread
