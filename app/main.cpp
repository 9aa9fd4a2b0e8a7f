#include "ui/AppShell.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    MainWindow window(AppShell::sharedModel());
    window.show();
    return QApplication::exec();
}
