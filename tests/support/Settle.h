#pragma once

#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"

#include <QCoroTask>
#include <QString>
#include <QTest>
#include <optional>

// Waits for a task with the event loop running and records how it ended. QCoro::waitFor alone never
// returns when the task throws, so the error is caught here and kept as "SetupError: …", "PlatformError: …"
// or "Cancelled". Anything else thrown is kept too and fails the running test, since no task should throw it.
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
    } catch (const Cancelled&) {
        *error = QStringLiteral("Cancelled");
    } catch (const std::exception& unexpected) {
        *error = QStringLiteral("Unexpected exception: ") + QString::fromUtf8(unexpected.what());
        QTest::qFail(qPrintable(*error), __FILE__, __LINE__);
    } catch (...) {
        *error = QStringLiteral("Unexpected exception of an unknown type");
        QTest::qFail(qPrintable(*error), __FILE__, __LINE__);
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
