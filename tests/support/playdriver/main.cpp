// Presses Play once on the launcher folder of the home it inherits, against a loopback code host, so that a test can
// kill it at any moment of the setup:
//
//   play-driver 127.0.0.1:PORT [--stay]
//
// Prints "step <text>" for every step text it shows and, once the job has ended, "state <kind>" with the state it
// rests in. The game is stopped as soon as it has started, so a run that gets that far ends by itself; with "--stay"
// it is left running instead, and every line the log takes is printed as "log <line>".

#include "AppStatePrinter.h"
#include "RecordingDesktop.h"
#include "core/AppModel.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool stay = arguments.size() == 3 && arguments.at(2) == "--stay";
    if (arguments.size() != 2 && !stay) {
        std::fprintf(stderr, "usage: play-driver HOST [--stay]\n");
        return 2;
    }
    // The setup shows no alerts; this desktop only records what it is asked.
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { QStringLiteral("http"), app.arguments().at(1) });
    QObject::connect(&model, &AppModel::stepTextChanged, &model, [&model] { say("step " + model.stepText()); });
    QObject::connect(&model, &AppModel::stateChanged, &model, [&model, stay] {
        if (model.state() == AppState::starting() && !stay)
            QTimer::singleShot(300, &model, &AppModel::cancel);
    });
    qint64 told = 0;
    QObject::connect(&model.log(), &LogStore::linesChanged, &model, [&model, &told, stay] {
        if (!stay)
            return;
        const QStringList lines = model.log().lines();
        const qint64 added = model.log().added();
        for (qsizetype index = std::max<qsizetype>(0, lines.size() - (added - told)); index < lines.size(); ++index)
            say("log " + lines.at(index));
        told = added;
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (model.busy())
            return;
        say("state " + describe(model.state()));
        app.quit();
    });
    model.play();
    watch.start(20);
    return app.exec();
}
