#include "downloads/RepoDownloader.h"
#include "base/LauncherFolder.h"

#include "base/SetupError.h"
#include "downloads/AddonPath.h"
#include "downloads/DownloadTarget.h"
#include "downloads/InstallManifest.h"
#include "downloads/StagingFolder.h"
#include "downloads/Tools.h"
#include "project/ProjectInspector.h"

#include <QDir>

namespace {

bool holdsEntries(const QString& folder)
{
    return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

SetupError unsupportedAddon(const Submodule& submodule)
{
    return SetupError(RepoDownloader::tr("The game needs the add-on \"%1\" from %2, which this app can only fetch "
                                         "from GitHub.")
                          .arg(submodule.path, submodule.url));
}

// The engine writes a resource's import settings (".import") and its cache (".godot") afresh when it imports the
// project, so the manifests of the game and its add-ons leave them out: a check would find them changed after every
// import and install the game again before each Play.
bool keptAsUnpacked(const QString& path)
{
    return !path.endsWith(QLatin1String(".import")) && !path.split(u'/').contains(QLatin1String(".godot"));
}

} // namespace

RepoDownloader::RepoDownloader(CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_codeHost(std::move(codeHost))
{ }

QCoro::Task<QString> RepoDownloader::installGame(ProgressCallback progress, CancelToken cancel)
{
    cancel.throwIfCancelled();
    const QUrl address = m_codeHost.gameArchive();
    if (!address.isValid())
        throw SetupError(tr("Internal error: bad download address."));
    const DownloadTarget archive(address);
    m_downloader.setOnProgress(std::move(progress));
    co_await m_downloader.download(address, archive.path(), Tools::endsWithEndRecord, cancel);
    cancel.throwIfCancelled();

    const QString game = LauncherFolder::game();
    Tools::checkComplete(archive.path());
    StagingFolder staging(game);
    co_await Tools::unzip(archive.path(), staging.path());
    // Unpacked but not yet in place: the game on disk stays as it was.
    cancel.throwIfCancelled();
    InstallManifest::commit(staging, archive.path(), {}, keptAsUnpacked);
    const std::optional<QString> project = ProjectInspector::findProject(game);
    if (!project)
        throw SetupError(tr("The downloaded game has no project.godot file, so it can't be started."));
    co_return *project;
}

QCoro::Task<> RepoDownloader::fetchSubmodules(ProjectInfo info, ProgressCallback progress, LineCallback log,
                                              CancelToken cancel, QStringList refetch)
{
    for (const Submodule& submodule : info.submodules) {
        cancel.throwIfCancelled();
        const std::optional<QString> target = AddonPath::confined(info.repoRoot, submodule.path);
        if (!target)
            throw SetupError(tr("The add-on path \"%1\" points outside the game's folder, so it was not fetched.")
                                 .arg(submodule.path));
        if (!holdsEntries(*target) || refetch.contains(submodule.path))
            co_await fetchSubmodule(submodule, *target, progress, log, cancel);
    }
}

void RepoDownloader::setOnRetry(LineCallback onRetry)
{
    m_downloader.setOnRetry(std::move(onRetry));
}

QCoro::Task<> RepoDownloader::fetchSubmodule(Submodule submodule, QString target, ProgressCallback progress,
                                             LineCallback log, CancelToken cancel)
{
    const std::optional<QUrl> address = m_codeHost.addonArchive(submodule.url);
    if (!address)
        throw unsupportedAddon(submodule);
    log(tr("Fetching add-on %1").arg(submodule.path));
    const DownloadTarget archive(*address);
    m_downloader.setOnProgress(std::move(progress));
    co_await m_downloader.download(*address, archive.path(), Tools::endsWithEndRecord, cancel);
    cancel.throwIfCancelled();

    Tools::checkComplete(archive.path());
    // Unpacked beside its place, so that the add-on moves in whole and within one disk.
    StagingFolder staging(target);
    co_await Tools::unzip(archive.path(), staging.path());
    cancel.throwIfCancelled();
    // Only a real folder becomes the add-on: a link there would make the add-on's place point wherever it says.
    const QStringList folders
        = QDir(staging.path())
              .entryList(QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (folders.isEmpty())
        throw SetupError(tr("The add-on %1 was empty.").arg(submodule.path));
    InstallManifest::commit(staging, archive.path(), folders.first(), keptAsUnpacked);
}
