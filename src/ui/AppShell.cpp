#include "ui/AppShell.h"

#include "core/AppModel.h"
#include "ui/WidgetsDesktop.h"

namespace AppShell {

AppModel& sharedModel()
{
    static WidgetsDesktop desktop;
    // Deliberately never destroyed: it lives until the process ends, and its engine run must not be killed on exit.
    static AppModel* const model = new AppModel(desktop);
    return *model;
}

} // namespace AppShell
