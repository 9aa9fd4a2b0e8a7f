#include "core/RunLogFiles.h"

#include "base/LauncherFolder.h"
#include "base/PlatformError.h"
#include "core/Desktop.h"
#include "downloads/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <tuple>

namespace RunLogFiles {

namespace {

struct Named
{
    QString stamp;
    int number = 1;
    QString name;
};

std::optional<Named> parsed(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)(?: ([1-9]\d{0,8}))?\.log$)"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return Named { match.captured(1), match.hasCaptured(2) ? match.captured(2).toInt() : 1, name };
}

} // namespace

QString name(const QDateTime& start, int number)
{
    // The C locale, so that the digits are ASCII whatever the desktop's language.
    const QString stamp = QLocale::c().toString(start, QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return number > 1 ? stamp + u' ' + QString::number(number) + QStringLiteral(".log")
                      : stamp + QStringLiteral(".log");
}

bool isRunLog(const QString& name)
{
    return parsed(name).has_value();
}

QStringList oldestFirst(const QString& folder)
{
    QList<Named> logs;
    for (const QString& entry : QDir(folder).entryList(QDir::Files, QDir::Unsorted)) {
        if (std::optional<Named> log = parsed(entry))
            logs.append(*log);
    }
    // The stamps' fields run from the year down to the second, so they sort as text.
    std::sort(logs.begin(), logs.end(), [](const Named& one, const Named& other) {
        return std::tie(one.stamp, one.number) < std::tie(other.stamp, other.number);
    });
    QStringList names;
    for (const Named& log : logs)
        names.append(log.name);
    return names;
}

void makeFolder(const QString& folder)
{
    if (FileSystem::isLink(folder))
        FileSystem::removeTree(folder);
    FileSystem::createFolder(folder);
}

void show(Desktop& desktop)
{
    const QString folder = LauncherFolder::logs();
    try {
        makeFolder(folder);
    } catch (const PlatformError& failure) {
        desktop.showAlert({ QCoreApplication::translate("RunLogFiles", "The Logs folder could not be made"),
                            failure.description,
                            {} });
        return;
    }
    // Showing a folder opens the one around it; showing its newest file opens the folder itself.
    const QStringList logs = oldestFirst(folder);
    desktop.revealInFileBrowser(logs.isEmpty() ? folder : folder + u'/' + logs.last());
}

} // namespace RunLogFiles
