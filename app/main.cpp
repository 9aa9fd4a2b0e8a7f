#include "ui/AppShell.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    QApplication::setApplicationVersion(QStringLiteral(TARVEL_VERSION));
    // The desktop matches the window to its entry in the application menu by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillon.TarvelLauncher"));
    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Downloads, sets up and starts the real-time strategy game Tarvel. Press Play."));
    options.addHelpOption();
    options.addVersionOption();
    options.process(app);
    return AppShell::run();
}
