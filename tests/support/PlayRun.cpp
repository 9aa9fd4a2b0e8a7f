/*
 * Drives a model through Play inside the test's event loop and judges the run by two things:
 * whether the model still holds work, and whether its state ever became starting.
 */
#include "PlayRun.h"

#include "core/AppModel.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace PlayRun {

bool settles(AppModel& model, int timeout)
{
    const auto ended = [&model] { return !model.workHeld(); };
    if (QTest::qWaitFor(ended, timeout))
        return true;
    model.cancel();
    if (!QTest::qWaitFor(ended, 10000))
        qWarning("the job did not end after a cancel either");
    return false;
}

bool untilTheGameStarts(AppModel& model)
{
    bool started = false;
    // Ends the connection when this function returns, because the lambda refers to the local
    // `started`.
    const QObject watch;
    QObject::connect(&model, &AppModel::stateChanged, &watch, [&] {
        if (model.state() != AppState::starting())
            return;
        started = true;
        // Stopped from a timer, outside the model's own signal.
        QTimer::singleShot(300, &model, &AppModel::stopGame);
    });
    model.play();
    return settles(model) && started;
}

QStringList launcherLines(AppModel& model)
{
    return model.log().lines().filter(QRegularExpression("^• "));
}

} // namespace PlayRun
