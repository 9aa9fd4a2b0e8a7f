#pragma once

class AppModel;

namespace AppShell {

// The one model of the process, made on first use with the Widgets desktop services and never released.
AppModel& sharedModel();

// Opens the one window on the shared model and runs the application until a quit that the model agreed to.
int run();

} // namespace AppShell
