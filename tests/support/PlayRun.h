#pragma once

#include <QStringList>

class AppModel;

// Runs the model's Play in a test, as the window would, and tells how it went.
namespace PlayRun {

// Whether the job ends within `timeout`. One that does not is cancelled and waited for, so that the model is not
// destroyed under a running job when the test fails.
bool settles(AppModel& model, int timeout = 30000);
// Presses Play and stops the game as soon as it starts; whether the game was started.
bool untilTheGameStarts(AppModel& model);
// The log's launcher lines ("• …").
QStringList launcherLines(AppModel& model);

} // namespace PlayRun
