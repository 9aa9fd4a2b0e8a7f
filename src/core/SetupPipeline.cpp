#include "core/SetupPipeline.h"

#include "base/Cancelled.h"
#include "base/LauncherFolder.h"
#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "core/DiskState.h"
#include "core/InstallChecker.h"
#include "core/ProjectCache.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "downloads/AddonPath.h"
#include "downloads/FileSystem.h"
#include "downloads/NetworkFailure.h"
#include "downloads/TransferError.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const addonStepText = QT_TRANSLATE_NOOP("SetupPipeline", "Step 1 of 3 · Fetching add-ons");

QString gameReadyLine(const ProjectInfo& info)
{
    const QString version = info.godotVersion.value_or(QStringLiteral("?"));
    return SetupPipeline::tr("Game ready: %1, needs Godot %2")
        .arg(info.name, info.usesCSharp ? version + QStringLiteral(" (.NET)") : version);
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

// Those of `parts` that a file of a wrong size or a missing one damages, or that are to be repaired anyway.
QList<InstalledPart> damagedAmong(const QList<InstalledPart>& parts, const QList<InstalledPart>& repairs)
{
    QList<InstalledPart> damaged = InstallChecker::bySize(parts).damaged;
    for (const InstalledPart& part : parts) {
        if (repairs.contains(part) && !damaged.contains(part))
            damaged.append(part);
    }
    return damaged;
}

bool includesTheGameItself(const QList<InstalledPart>& parts)
{
    return std::any_of(parts.cbegin(), parts.cend(),
                       [](const InstalledPart& part) { return part.kind == InstalledPart::Kind::game; });
}

QStringList addonPathsOf(const QList<InstalledPart>& parts)
{
    QStringList paths;
    for (const InstalledPart& part : parts) {
        if (part.kind == InstalledPart::Kind::addon)
            paths.append(part.addonPath);
    }
    return paths;
}

// A repair that cannot reach the host leaves the damaged files as they are, and the game cannot be played with them.
// The log keeps what Qt said.
std::exception_ptr asRepairFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransferError& failure) {
        if (NetworkFailure::cannotReach(failure.code)) {
            const QString sentence = QCoreApplication::translate(
                "SetupPipeline",
                "Some installed files are damaged or missing, and repairing them needs the internet connection.");
            return std::make_exception_ptr(TransferError(sentence, failure.code, failure.technical));
        }
    } catch (...) { }
    return error;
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
        return SetupPipeline::tr("An unknown error occurred.");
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
            return SetupPipeline::tr("%1 (Qt: %2)").arg(sentence, failure.technical);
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

QCoro::Task<ReadyGame> SetupPipeline::setUp(CancelToken cancel, QList<InstalledPart> repairs)
{
    cancel.throwIfCancelled();
    const QString project = co_await gameStep(repairs, cancel);
    cancel.throwIfCancelled();
    const EngineSpec spec = EngineChoice::spec(m_view.info());
    const QString engine = co_await engineStep(spec, repairs, cancel);
    cancel.throwIfCancelled();
    co_await importStep(spec, engine, project, cancel);
    co_return ReadyGame { engine, project };
}

QCoro::Task<QString> SetupPipeline::gameStep(QList<InstalledPart> repairs, CancelToken cancel)
{
    const std::optional<QString> found = DiskState::project();
    if (found)
        ProjectCache::adoptIfNothingCached(m_view, *found);
    const ProjectInfo onDisk = found ? ProjectInspector::inspect(*found) : ProjectInfo();
    // A game whose own description is gone from its folder has a manifest that says so, too.
    const QList<InstalledPart> damaged = damagedAmong(InstallChecker::gameParts(onDisk), repairs);
    if (!damaged.isEmpty())
        co_return co_await repairGame(found.value_or(QString()), onDisk, damaged, cancel);
    if (!found)
        co_return co_await downloadGame(cancel);
    if (addonMissing(onDisk))
        co_await mendAddons(*found, onDisk, cancel);
    co_return *found;
}

QCoro::Task<QString> SetupPipeline::downloadGame(CancelToken cancel)
{
    const QString text = tr("Step 1 of 3 · Downloading the game");
    m_view.setState(AppState::downloading(text));
    m_view.setStepText(text);
    m_reports.tell(tr("Downloading the game from %1 (branch main)").arg(m_codeHost.repositoryPage().toString()));
    const QString project = co_await m_repo.installGame(m_reports.progress(), cancel);
    co_await addonStep(project, ProjectInspector::inspect(project), cancel);
    co_return project;
}

// The game is downloaded whole again when a file of its own is damaged, otherwise only the damaged add-ons; either
// replaces what is on disk only once the new files are unpacked, so a repair that fails leaves the game as it was.
QCoro::Task<QString> SetupPipeline::repairGame(QString project, ProjectInfo onDisk, QList<InstalledPart> damaged,
                                               CancelToken cancel)
{
    m_reports.tell(tr("Some files of the game were damaged or missing; installing it again"));
    std::exception_ptr failure;
    try {
        if (includesTheGameItself(damaged)) {
            // The import's results go with the game's folder.
            DiskState::clearMarkers();
            project = co_await downloadGame(cancel);
        } else {
            m_view.setState(AppState::downloading(tr(addonStepText)));
            co_await addonStep(project, onDisk, cancel, addonPathsOf(damaged));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(asRepairFailure(failure));
    co_return project;
}

// A launcher stopped while fetching the add-ons leaves the game without them; they are fetched now. One that can
// never be fetched must not lock the player out of the game on disk, so its failure is told and the run goes on.
QCoro::Task<> SetupPipeline::mendAddons(QString project, ProjectInfo onDisk, CancelToken cancel)
{
    m_view.setState(AppState::downloading(tr(addonStepText)));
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
    m_reports.tell(tr("Problem: %1").arg(descriptionOf(failure)));
}

QCoro::Task<> SetupPipeline::addonStep(QString project, ProjectInfo info, CancelToken cancel, QStringList refetch)
{
    if (!info.submodules.isEmpty()) {
        m_view.setStepText(tr(addonStepText));
        co_await m_repo.fetchSubmodules(info, m_reports.progress(), m_reports.lines(), cancel, refetch);
        cancel.throwIfCancelled();
        // Seen again with the add-ons on disk.
        info = ProjectInspector::inspect(project);
    }
    ProjectCache::store(m_view, info);
    m_reports.tell(gameReadyLine(info));
}

QCoro::Task<QString> SetupPipeline::engineStep(EngineSpec spec, QList<InstalledPart> repairs, CancelToken cancel)
{
    if (!damagedAmong({ InstallChecker::enginePart(spec) }, repairs).isEmpty())
        co_return co_await repairEngine(spec, cancel);
    if (const std::optional<QString> installed = EngineChoice::binary(spec))
        co_return *installed;
    co_return co_await installEngine(spec, cancel);
}

// The build in place stays until the new one is verified and unpacked.
QCoro::Task<QString> SetupPipeline::repairEngine(EngineSpec spec, CancelToken cancel)
{
    m_reports.tell(tr("Some files of the engine were damaged or missing; installing it again"));
    std::exception_ptr failure;
    try {
        co_return co_await installEngine(spec, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    std::rethrow_exception(asRepairFailure(failure));
}

QCoro::Task<QString> SetupPipeline::installEngine(EngineSpec spec, CancelToken cancel)
{
    const QString step = tr("Step 2 of 3 · %1");
    const QString text = step.arg(EngineInstaller::tr("Downloading Godot %1").arg(spec.version()));
    m_view.beginStep(AppState::downloading(text), text);
    m_reports.tell(
        tr("Downloading Godot %1 (%2) from the official godot-builds releases").arg(spec.version(), spec.zipName()));
    co_return co_await m_engines.install(spec, m_reports.progress(), m_reports.status(step), m_reports.lines(), cancel);
}

QCoro::Task<> SetupPipeline::importStep(EngineSpec spec, QString engine, QString project, CancelToken cancel)
{
    const QString marker = LauncherFolder::importMarker(spec.folderName());
    if (QFileInfo::exists(marker))
        co_return;
    const QString text = tr("Step 3 of 3 · First-time setup, this can take a minute or more");
    m_view.beginStep(AppState::settingUp(text), text, tr("Godot is importing the game's files"));
    m_reports.tell(tr("Importing the project (first run)"));
    const int status = co_await m_importer.runImport(engine, project, m_reports.output(), cancel);
    cancel.throwIfCancelled();
    if (status != 0)
        m_reports.tell(tr("Setup finished with exit code %1; Godot will try to import again while starting the game.")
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
        m_reports.tell(tr("Cancelled"));
        DiskState::refresh(m_view);
        return;
    }
    m_reports.tell(tr("Problem: %1").arg(problemLineOf(error)));
    m_view.setProgress(std::nullopt);
    m_view.setDetail({});
    m_view.setState(AppState::needs(descriptionOf(error)));
}
