#pragma once

class AppModel;

namespace AppShell {

// The one model of the process, made on first use with the Widgets desktop services and never released.
AppModel& sharedModel();

} // namespace AppShell
