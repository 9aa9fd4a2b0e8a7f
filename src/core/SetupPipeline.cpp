#include "core/SetupPipeline.h"

#include "base/Cancelled.h"
#include "base/LauncherFolder.h"
#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "core/DiskState.h"
#include "core/ProjectCache.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "downloads/AddonPath.h"
#include "downloads/FileSystem.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString addonStepText = QStringLiteral("Step 1 of 3 · Fetching add-ons");
const QString engineStepPrefix = QStringLiteral("Step 2 of 3 · ");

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

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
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

SetupPipeline::SetupPipeline(ViewState& view, RunReports& reports, CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_reports(reports)
    , m_codeHost(std::move(codeHost))
    , m_repo(m_codeHost)
    , m_engines(m_codeHost)
{
    m_repo.setOnRetry(m_reports.retryNotice());
    m_engines.setOnRetry(m_reports.retryNotice());
}

QCoro::Task<ReadyGame> SetupPipeline::setUp(CancelToken cancel)
{
    cancel.throwIfCancelled();
    const QString project = co_await gameStep(cancel);
    cancel.throwIfCancelled();
    const EngineSpec spec = EngineChoice::spec(m_view.info());
    const QString engine = co_await engineStep(spec, cancel);
    cancel.throwIfCancelled();
    co_await importStep(spec, engine, project, cancel);
    co_return ReadyGame { engine, project };
}

QCoro::Task<QString> SetupPipeline::gameStep(CancelToken cancel)
{
    if (const std::optional<QString> found = DiskState::project()) {
        ProjectCache::adoptIfNothingCached(m_view, *found);
        const ProjectInfo onDisk = ProjectInspector::inspect(*found);
        if (addonMissing(onDisk))
            co_await mendAddons(*found, onDisk, cancel);
        co_return *found;
    }
    const QString text = QStringLiteral("Step 1 of 3 · Downloading the game");
    m_view.setState(AppState::downloading(text));
    m_view.setStepText(text);
    m_reports.tell(QStringLiteral("Downloading the game from ") + m_codeHost.repositoryPage().toString()
                   + QStringLiteral(" (branch main)"));
    const QString project = co_await m_repo.installGame(m_reports.progress(), cancel);
    co_await addonStep(project, ProjectInspector::inspect(project), cancel);
    co_return project;
}

// A launcher stopped while fetching the add-ons leaves the game without them; they are fetched now. One that can
// never be fetched must not lock the player out of the game on disk, so its failure is told and the run goes on.
QCoro::Task<> SetupPipeline::mendAddons(QString project, ProjectInfo onDisk, CancelToken cancel)
{
    m_view.setState(AppState::downloading(addonStepText));
    std::exception_ptr failure;
    try {
        co_await addonStep(project, onDisk, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (isCancellation(failure))
        std::rethrow_exception(failure);
    m_reports.tell(QStringLiteral("Problem: ") + descriptionOf(failure));
}

QCoro::Task<> SetupPipeline::addonStep(QString project, ProjectInfo info, CancelToken cancel)
{
    if (!info.submodules.isEmpty()) {
        m_view.setStepText(addonStepText);
        co_await m_repo.fetchSubmodules(info, m_reports.progress(), m_reports.lines(), cancel);
        cancel.throwIfCancelled();
        // Seen again with the add-ons on disk.
        info = ProjectInspector::inspect(project);
    }
    ProjectCache::store(m_view, info);
    m_reports.tell(gameReadyLine(info));
}

QCoro::Task<QString> SetupPipeline::engineStep(EngineSpec spec, CancelToken cancel)
{
    if (const std::optional<QString> installed = EngineChoice::binary(spec))
        co_return *installed;
    const QString text = engineStepPrefix + QStringLiteral("Downloading Godot ") + spec.version();
    m_view.beginStep(AppState::downloading(text), text);
    m_reports.tell(QStringLiteral("Downloading Godot ") + spec.version() + QStringLiteral(" (") + spec.zipName()
                   + QStringLiteral(") from the official godot-builds releases"));
    co_return co_await m_engines.install(spec, m_reports.progress(), m_reports.status(engineStepPrefix),
                                         m_reports.lines(), cancel);
}

QCoro::Task<> SetupPipeline::importStep(EngineSpec spec, QString engine, QString project, CancelToken cancel)
{
    const QString marker = LauncherFolder::importMarker(spec.folderName());
    if (QFileInfo::exists(marker))
        co_return;
    const QString text = QStringLiteral("Step 3 of 3 · First-time setup, this can take a minute or more");
    m_view.beginStep(AppState::settingUp(text), text, QStringLiteral("Godot is importing the game's files"));
    m_reports.tell(QStringLiteral("Importing the project (first run)"));
    const int status = co_await m_importer.runImport(engine, project, m_reports.output(), cancel);
    cancel.throwIfCancelled();
    if (status != 0)
        m_reports.tell(QStringLiteral("Setup finished with exit code %1; Godot will try to import again while "
                                      "starting the game.")
                           .arg(status));
    else
        FileSystem::writeAtomically(marker, QByteArrayLiteral("ok"));
}

bool SetupPipeline::transferring() const
{
    return m_repo.transferring() || m_engines.transferring();
}

void SetupPipeline::endEarly(const std::exception_ptr& error)
{
    qCDebug(lcModel) << "run ended early:" << problemLineOf(error);
    DiskState::removeEmptyFolders();
    if (isCancellation(error)) {
        m_reports.tell(QStringLiteral("Cancelled"));
        DiskState::refresh(m_view);
        return;
    }
    m_reports.tell(QStringLiteral("Problem: ") + problemLineOf(error));
    m_view.setProgress(std::nullopt);
    m_view.setDetail({});
    m_view.setState(AppState::needs(descriptionOf(error)));
}
