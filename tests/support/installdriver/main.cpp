// Installs the game or an engine build once into the launcher folder of the home it inherits, so that a test can
// kill it at any moment of the installation:
//
//   install-driver game 127.0.0.1:PORT
//   install-driver engine 127.0.0.1:PORT 4.3-stable
//
// Prints "installed <path>" and ends with 0, or prints the error and ends with 1; 2 for a wrong command line.

#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/CodeHost.h"
#include "downloads/RepoDownloader.h"
#include "engine/EngineInstaller.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <cstdio>

namespace {

struct Order
{
    QString what;
    CodeHost codeHost;
    QString release;
};

std::optional<Order> orderFrom(const QStringList& arguments)
{
    if (arguments.size() == 3 && arguments[1] == QLatin1String("game"))
        return Order { arguments[1], CodeHost { QStringLiteral("http"), arguments[2] }, {} };
    if (arguments.size() == 4 && arguments[1] == QLatin1String("engine"))
        return Order { arguments[1], CodeHost { QStringLiteral("http"), arguments[2] }, arguments[3] };
    return std::nullopt;
}

QCoro::Task<QString> install(Order order)
{
    const ProgressCallback ignoreProgress = [](qint64, qint64, double) {};
    const LineCallback ignoreText = [](const QString&) {};
    const CancelToken uncancelled;
    if (order.what == QLatin1String("game")) {
        RepoDownloader games(order.codeHost);
        co_return co_await games.installGame(ignoreProgress, uncancelled);
    }
    EngineInstaller engines(order.codeHost);
    co_return co_await engines.install(EngineSpec(order.release), ignoreProgress, ignoreText, ignoreText, uncancelled);
}

// Every failure ends here: an exception escaping the awaited task would leave the driver waiting forever.
QCoro::Task<int> installAndReport(Order order)
{
    QString error;
    try {
        const QString installed = co_await install(order);
        std::printf("installed %s\n", qPrintable(installed));
        co_return 0;
    } catch (const SetupError& failure) {
        error = failure.message;
    } catch (const PlatformError& failure) {
        error = failure.description;
    } catch (const Cancelled&) {
        error = QStringLiteral("cancelled");
    }
    std::fprintf(stderr, "install failed: %s\n", qPrintable(error));
    co_return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Order> order = orderFrom(app.arguments());
    if (!order) {
        std::fprintf(stderr, "usage: install-driver game HOST | install-driver engine HOST RELEASE\n");
        return 2;
    }
    return QCoro::waitFor(installAndReport(*order));
}
