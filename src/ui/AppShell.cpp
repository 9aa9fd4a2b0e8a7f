#include "ui/AppShell.h"

#include "core/AppModel.h"
#include "ui/MainWindow.h"
#include "ui/WidgetsDesktop.h"

#include <QApplication>

namespace AppShell {

AppModel& sharedModel()
{
    static WidgetsDesktop desktop;
    // Deliberately never destroyed: it lives until the process ends, and its engine run must not be killed on exit.
    static AppModel* const model = new AppModel(desktop);
    return *model;
}

int run()
{
    MainWindow window(sharedModel());
    // Direct, as the session manager expects: the answer must be given before the signal returns.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, &MainWindow::commitSession,
                     Qt::DirectConnection);
    window.show();
    return QApplication::exec();
}

} // namespace AppShell
