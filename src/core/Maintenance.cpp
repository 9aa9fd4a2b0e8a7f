/*
 * Carries out the user's actions on the launcher's stored data, leaving disk work to FileSystem
 * and the manifest and marker helpers, and the clipboard, alerts and file browser to the Desktop.
 * The copy actions read the view or the log; the two reveal actions share one helper that explains
 * an absent folder instead of opening it. Removing everything goes from the alert to the disk and
 * then to the view and the log, so what is shown is reset only after the deletion calls return.
 */
#include "core/Maintenance.h"

#include "base/ByteCount.h"
#include "base/LauncherFolder.h"
#include "base/Paths.h"
#include "core/Desktop.h"
#include "core/DiskState.h"
#include "core/ViewState.h"
#include "downloads/FileSystem.h"
#include "downloads/InstallManifest.h"
#include "processes/LogStore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Where the launcher's data really is: a launcher folder moved to another disk may be left behind as a link to it.
QString launcherData()
{
    const QString root = LauncherFolder::root();
    const QString target = FileSystem::isLink(root) ? QFileInfo(root).canonicalFilePath() : QString();
    // canonicalFilePath() is empty when the link's target does not exist, for instance while its
    // disk is not mounted; the link's own path then stands in.
    return target.isEmpty() ? root : target;
}

void revealOrExplain(Desktop& desktop, const QString& folder, const Desktop::Alert& nothingThere)
{
    if (FileSystem::occupied(folder))
        desktop.revealInFileBrowser(folder);
    else
        desktop.showAlert(nothingThere);
}

} // namespace

Maintenance::Maintenance(ViewState& view, LogStore& log, Desktop& desktop)
    : m_view(view)
    , m_log(log)
    , m_desktop(desktop)
{ }

void Maintenance::copyFailure()
{
    // Without a failure the clipboard keeps what it held.
    if (const std::optional<FailureReport> failure = m_view.failure())
        m_desktop.setClipboardText(failure->summary + QStringLiteral("\n\n") + failure->lines.join(u'\n'));
}

void Maintenance::copyLog()
{
    m_desktop.setClipboardText(m_log.lines().join(u'\n'));
}

void Maintenance::forget(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // The manifests go first, so that none outlives its folder.
        InstallManifest::remove(folder);
        FileSystem::removeTree(folder);
    }
    // Cleared once for the whole list, and even when the list is empty.
    DiskState::clearMarkers();
}

bool Maintenance::removeEverything()
{
    // What the alert counts is what goes: the data wherever it is, then the launcher folder or the link to it.
    const QString data = launcherData();
    // Resolved and measured before anything goes, since the link that leads to the data is itself
    // removed below.
    const qint64 size = Paths::folderSize(data);
    const int answer
        = m_desktop.showAlert({ QCoreApplication::translate("Maintenance", "Remove the game and the engine?"),
                                QCoreApplication::translate("Maintenance",
                                                            "This frees %1. Your saved games (in Godot's own folder) "
                                                            "are kept.")
                                    .arg(ByteCount::format(size)),
                                { QCoreApplication::translate("Maintenance", "Remove"),
                                  QCoreApplication::translate("Maintenance", "Cancel") },
                                true });
    // 0 is the place of Remove in the button list, so the order of the buttons decides what
    // deletes; any other answer leaves the disk and the view untouched.
    if (answer != 0)
        return false;
    // The manifests go first, so that none outlives its folder.
    FileSystem::removeTree(LauncherFolder::manifests());
    FileSystem::removeContents(data);
    FileSystem::removeTree(LauncherFolder::root());
    // ProjectCache::adoptIfNothingCached() compares with the placeholder, so this reset is what
    // lets it read the project and cache it again.
    m_view.setInfo(ProjectInfo::placeholder());
    m_view.setFailure(std::nullopt);
    m_log.setLines({});
    DiskState::refresh(m_view);
    return true;
}

void Maintenance::revealLauncherFolder()
{
    revealOrExplain(m_desktop, LauncherFolder::root(),
                    { QCoreApplication::translate("Maintenance", "Nothing downloaded yet"),
                      QCoreApplication::translate("Maintenance", "Press Play first; the files will then appear here."),
                      {} });
}

void Maintenance::showSaves(const QString& savesFolder)
{
    revealOrExplain(m_desktop, savesFolder,
                    { QCoreApplication::translate("Maintenance", "No saves yet"),
                      QCoreApplication::translate("Maintenance",
                                                  "Godot creates its save folder the first time the game saves "
                                                  "something."),
                      {} });
}
