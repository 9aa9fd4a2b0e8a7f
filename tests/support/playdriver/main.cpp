// Presses Play once on the launcher folder of the home it inherits, against a loopback code host, so that a test can
// kill it at any moment of the setup:
//
//   play-driver 127.0.0.1:PORT
//
// Prints "step <text>" for every step text it shows and, once the job has ended, "state <kind>" with the state it
// rests in. The game is stopped as soon as it has started, so a run that gets that far ends by itself.

#include "AppStatePrinter.h"
#include "RecordingDesktop.h"
#include "core/AppModel.h"

#include <QCoreApplication>
#include <QTimer>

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
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: play-driver HOST\n");
        return 2;
    }
    // The setup shows no alerts; this desktop only records what it is asked.
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { QStringLiteral("http"), app.arguments().at(1) });
    QObject::connect(&model, &AppModel::stepTextChanged, &model, [&model] { say("step " + model.stepText()); });
    QObject::connect(&model, &AppModel::stateChanged, &model, [&model] {
        if (model.state() == AppState::starting())
            QTimer::singleShot(300, &model, &AppModel::stopGame);
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (model.workHeld())
            return;
        say("state " + describe(model.state()));
        app.quit();
    });
    model.play();
    watch.start(20);
    return app.exec();
}
