#include "base/Translations.h"
#include "ui/AppShell.h"
#include "ui/FontWarmUp.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

void describeOptions(QCommandLineParser& options)
{
    options.setApplicationDescription(
        QCoreApplication::translate("main",
                                    "Downloads, sets up and starts the real-time strategy game Tarvel. Press "
                                    "Play."));
    options.addHelpOption();
    options.addVersionOption();
}

// --version and --help must answer over SSH or on a text console too, where no window application can be made.
bool asksOnlyForText(int argc, char** argv)
{
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments.append(QString::fromLocal8Bit(argv[at]));
    QCommandLineParser options;
    describeOptions(options);
    // Anything it does not know (Qt's own -platform, say) is left to the window application, which takes those.
    if (!options.parse(arguments))
        return false;
    return options.isSet(QStringLiteral("version")) || options.isSet(QStringLiteral("help"))
        || options.isSet(QStringLiteral("help-all"));
}

// Prints the answer and ends the process when an option asks for one, or when the options are wrong.
void answerOptions(const QCoreApplication& app)
{
    QCommandLineParser options;
    describeOptions(options);
    options.process(app);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVEL_VERSION));
    if (asksOnlyForText(argc, argv)) {
        const QCoreApplication textOnly(argc, argv);
        Translations::install(QLocale::system());
        answerOptions(textOnly);
    }
    FontWarmUp fonts;
    QApplication app(argc, argv);
    Translations::install(QLocale::system());
    // The desktop matches the window to its entry in the application menu by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillon.TarvelLauncher"));
    answerOptions(app);
    fonts.finish();
    return AppShell::run();
}
