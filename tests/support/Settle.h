#pragma once

#include "processes/PlatformError.h"
#include "processes/SetupError.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Waits for a task with the event loop running and records how it ended. QCoro::waitFor alone never
// returns when the task throws, so the error is caught here and kept as "SetupError: …" or "PlatformError: …".
namespace Settle {

template<class T> struct Outcome
{
    std::optional<T> value;
    QString error;
};

template<class Run> QCoro::Task<> catching(Run run, QString* error)
{
    try {
        co_await run();
    } catch (const SetupError& failure) {
        *error = QStringLiteral("SetupError: ") + failure.message;
    } catch (const PlatformError& failure) {
        *error = QStringLiteral("PlatformError: ") + failure.description;
    }
}

template<class T> Outcome<T> wait(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    QCoro::waitFor(catching([&]() -> QCoro::Task<> { outcome.value = co_await std::move(task); }, &outcome.error));
    return outcome;
}

// For a task without a result: the error, or empty text when it succeeded.
inline QString wait(QCoro::Task<> task)
{
    QString error;
    QCoro::waitFor(catching([&]() -> QCoro::Task<> { co_await std::move(task); }, &error));
    return error;
}

} // namespace Settle
