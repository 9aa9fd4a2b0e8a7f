#pragma once

#include "base/CancelToken.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

// The launcher's one long job (a setup, and the game it starts): owns the coroutine that runs it, whether it runs,
// and the one cancel that reaches every step.
class SetupJob : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // The job's work; it catches its own errors and watches the token it is given.
    using Work = std::function<QCoro::Task<>(CancelToken)>;

    explicit SetupJob(QObject* parent = nullptr);

    bool running() const { return m_running; }
    // Starts `work` unless a job runs; whether it started. The job runs from this call on and may have ended by the
    // time it returns.
    bool start(Work work);
    // Trips the running job's token; does nothing when idle.
    void cancel();

signals:
    void runningChanged();

private:
    QCoro::Task<> run(Work work, CancelToken token);
    void setRunning(bool running);

    bool m_running = false;
    CancelSource m_cancel;
    std::optional<QCoro::Task<>> m_task;
};
