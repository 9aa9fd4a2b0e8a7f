#include "base/LauncherFolder.h"
#include "core/AppModel.h"

#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "core/StatusBox.h"
#include "downloads/AddonPath.h"
#include "project/ProjectInspector.h"

#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

const QString stepPrefix2 = QStringLiteral("Step 2 of 3 · ");

QString gameFolder()
{
    return LauncherFolder::game();
}

QString markerFor(const EngineSpec& spec)
{
    return LauncherFolder::importMarker(spec.folderName());
}

// Written whole or not at all, so a launcher killed meanwhile never leaves half a file that the next start reads.
void writeAtomically(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size())
        file.commit();
}

QString gameReadyLine(const ProjectInfo& info)
{
    return QStringLiteral("Game ready: ") + info.name + QStringLiteral(", needs Godot ")
        + info.godotVersion.value_or(QStringLiteral("?")) + (info.usesCSharp ? QStringLiteral(" (.NET)") : QString());
}

// An add-on whose folder is missing or empty; a path that leads outside the game counts too, so that fetching
// reports it.
bool addonMissing(const ProjectInfo& info)
{
    for (const Submodule& submodule : info.submodules) {
        const std::optional<QString> target = AddonPath::confined(info.repoRoot, submodule.path);
        if (!target || QDir(*target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return true;
    }
    return false;
}

// A run that ended early and kept nothing leaves no folders behind, so that nothing looks downloaded; rmdir removes
// only what is empty.
void removeEmptyLauncherFolders()
{
    for (const QString& folder : { LauncherFolder::downloads(), LauncherFolder::engines(), LauncherFolder::game() })
        QDir().rmdir(folder);
    QDir().rmdir(LauncherFolder::root());
}

QString descriptionOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SetupError& failure) {
        return failure.message;
    } catch (const PlatformError& failure) {
        return failure.description;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

// The log keeps the platform's own words beside a sentence of ours, so that a maintainer sees what Qt reported.
QString problemLineOf(const std::exception_ptr& error)
{
    const QString sentence = descriptionOf(error);
    try {
        std::rethrow_exception(error);
    } catch (const PlatformError& failure) {
        if (!failure.technical.isEmpty())
            return sentence + QStringLiteral(" (Qt: ") + failure.technical + QLatin1Char(')');
    } catch (...) { }
    return sentence;
}

} // namespace

void AppModel::play()
{
    if (m_work || m_state.is(AppState::Kind::downloading) || m_state.is(AppState::Kind::settingUp) || gameRunning())
        return;
    startWork(true);
}

void AppModel::cancel()
{
    if (m_work)
        m_cancel.cancel();
}

void AppModel::startWork(bool launch)
{
    setFailure(std::nullopt);
    m_cancel = CancelSource();
    m_work = runWork(launch);
}

QCoro::Task<> AppModel::runWork(bool launch)
{
    // The job begins on the next turn of the event loop, once its handle is held: a run with nothing to do could
    // otherwise end, and let go of its handle, before the handle was stored.
    const QPointer<AppModel> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    co_await runAll(launch);
    if (self)
        self->m_work.reset();
}

QCoro::Task<> AppModel::runAll(bool launch)
{
    const LineCallback retryNotice = [this](const QString& notice) { showRetry(notice); };
    m_repo.setOnRetry(retryNotice);
    m_engines.setOnRetry(retryNotice);
    try {
        throwIfCancelled();
        const QString project = co_await gameStep();
        throwIfCancelled();
        m_projectURL = project;
        const EngineSpec spec = EngineChoice::spec(m_info);
        const QString engine = co_await engineStep(spec);
        throwIfCancelled();
        co_await importStep(spec, engine, project);
        if (launch)
            co_await launchGame(engine, project);
        else
            refreshState();
    } catch (...) {
        endRun(std::current_exception());
    }
}

QCoro::Task<QString> AppModel::gameStep()
{
    if (const std::optional<QString> found = ProjectInspector::findProject(gameFolder())) {
        adoptIfNothingCached(*found);
        const ProjectInfo onDisk = ProjectInspector::inspect(*found);
        if (addonMissing(onDisk))
            co_await mendAddons(*found, onDisk);
        co_return *found;
    }
    const QString text = QStringLiteral("Step 1 of 3 · Downloading the game");
    setState(AppState::downloading(text));
    setStepText(text);
    appendLauncherLine(QStringLiteral("Downloading the game from ") + m_codeHost.repositoryPage().toString()
                       + QStringLiteral(" (branch main)"));
    const QString project = co_await m_repo.installGame(progressHandler(), m_cancel.token());
    co_await addonStep(project, ProjectInspector::inspect(project));
    co_return project;
}

// A launcher stopped while fetching the add-ons leaves the game without them; they are fetched now. One that can
// never be fetched must not lock the player out of the game on disk, so its failure is told and the run goes on.
QCoro::Task<> AppModel::mendAddons(QString project, ProjectInfo onDisk)
{
    setState(AppState::downloading(QStringLiteral("Step 1 of 3 · Fetching add-ons")));
    std::exception_ptr failure;
    try {
        co_await addonStep(project, onDisk);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (isCancellation(failure))
        std::rethrow_exception(failure);
    appendLauncherLine(QStringLiteral("Problem: ") + descriptionOf(failure));
}

QCoro::Task<> AppModel::addonStep(QString project, ProjectInfo info)
{
    if (!info.submodules.isEmpty()) {
        setStepText(QStringLiteral("Step 1 of 3 · Fetching add-ons"));
        co_await m_repo.fetchSubmodules(info, progressHandler(), lineSink(), m_cancel.token());
        // Seen again with the add-ons on disk.
        info = ProjectInspector::inspect(project);
    }
    cacheInfo(info);
    appendLauncherLine(gameReadyLine(info));
}

void AppModel::cacheInfo(const ProjectInfo& info)
{
    setInfo(info);
    writeAtomically(LauncherFolder::infoJson(), info.toJson());
}

// Without a cached description (info.json missing or unreadable) the placeholder's engine would be chosen, which
// need not be the game's own.
void AppModel::adoptIfNothingCached(const QString& project)
{
    if (m_info == ProjectInfo::placeholder())
        cacheInfo(ProjectInspector::inspect(project));
}

QCoro::Task<QString> AppModel::engineStep(EngineSpec spec)
{
    if (const std::optional<QString> installed = EngineChoice::binary(spec))
        co_return *installed;
    const QString text = stepPrefix2 + QStringLiteral("Downloading Godot ") + spec.version();
    setState(AppState::downloading(text));
    setStepText(text);
    setProgress(std::nullopt);
    setDetail({});
    appendLauncherLine(QStringLiteral("Downloading Godot ") + spec.version() + QStringLiteral(" (") + spec.zipName()
                       + QStringLiteral(") from the official godot-builds releases"));
    StatusBox box(this);
    // Named, not built inside the awaited call: g++ 12 destroys a lambda argument of a co_await expression twice.
    const StatusCallback status = [&box](const QString& text) { box.set(stepPrefix2 + text); };
    co_return co_await m_engines.install(spec, progressHandler(), status, lineSink(), m_cancel.token());
}

QCoro::Task<> AppModel::importStep(EngineSpec spec, QString engine, QString project)
{
    const QString marker = markerFor(spec);
    if (QFileInfo::exists(marker))
        co_return;
    const QString text = QStringLiteral("Step 3 of 3 · First-time setup, this can take a minute or more");
    setState(AppState::settingUp(text));
    setStepText(text);
    setProgress(std::nullopt);
    setDetail(QStringLiteral("Godot is importing the game's files"));
    appendLauncherLine(QStringLiteral("Importing the project (first run)"));
    const int status = co_await m_runner.runImport(engine, project, lineSink(), m_cancel.token());
    throwIfCancelled();
    if (status != 0)
        appendLauncherLine(QStringLiteral("Setup finished with exit code %1; Godot will try to import again while "
                                          "starting the game.")
                               .arg(status));
    else
        writeAtomically(marker, QByteArrayLiteral("ok"));
}

void AppModel::throwIfCancelled() const
{
    m_cancel.token().throwIfCancelled();
}

bool AppModel::isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void AppModel::endRun(const std::exception_ptr& error)
{
    removeEmptyLauncherFolders();
    if (isCancellation(error)) {
        appendLauncherLine(QStringLiteral("Cancelled"));
        refreshState();
        return;
    }
    appendLauncherLine(QStringLiteral("Problem: ") + problemLineOf(error));
    setProgress(std::nullopt);
    setDetail({});
    setState(AppState::needs(descriptionOf(error)));
}

void AppModel::appendLauncherLine(const QString& text)
{
    m_log.append(QStringLiteral("• ") + text);
}
