/*
 * Looks after what the launcher has put on disk: it fetches parts again, removes everything, shows
 * folders and copies texts to the clipboard. Whatever deletes files first returns if busy().
 * Updating and reinstalling delete folders and let startWork() fill them again, while removal asks
 * first and then resets the view to match the empty disk.
 */
#include "base/LauncherFolder.h"
#include "core/AppModel.h"

#include "base/ByteCount.h"
#include "base/Paths.h"
#include "core/Desktop.h"
#include "downloads/FileSystem.h"

#include <QFileInfo>

void AppModel::copyFailure()
{
    if (!m_failure)
        return;
    m_desktop.setClipboardText(m_failure->summary + QStringLiteral("\n\n") + m_failure->lines.join(u'\n'));
}

void AppModel::copyLog()
{
    m_desktop.setClipboardText(m_log.lines().join(u'\n'));
}

bool AppModel::busy() const
{
    // m_work is held from startWork() until runWork() lets go of it, so it also covers moments
    // when the state shows neither a download nor a game.
    return canCancel() || gameRunning() || m_work.has_value();
}

void AppModel::updateGame()
{
    setUpAgainWithout({ LauncherFolder::game() });
}

void AppModel::reinstall()
{
    setUpAgainWithout({ LauncherFolder::game(), LauncherFolder::engines() });
}

void AppModel::setUpAgainWithout(const QStringList& folders)
{
    if (busy())
        return;
    for (const QString& folder : folders)
        FileSystem::removeTree(folder);
    // A marker left behind would make importStep() skip the import for the newly downloaded game.
    clearMarkers();
    m_projectURL.reset();
    startWork(false);
}

namespace {

// Where the launcher's data really is: a launcher folder moved to another disk may be left behind as a link to it.
QString launcherData()
{
    const QString root = LauncherFolder::root();
    // canonicalFilePath() is empty when the link's target is gone, for instance with its disk
    // unplugged; the root itself is used then.
    const QString target = FileSystem::isLink(root) ? QFileInfo(root).canonicalFilePath() : QString();
    return target.isEmpty() ? root : target;
}

} // namespace

void AppModel::removeEverything()
{
    if (busy())
        return;
    // What the alert counts is what goes: the data wherever it is, then the launcher folder or the link to it.
    const QString data = launcherData();
    const qint64 size = Paths::folderSize(data);
    const int answer
        = m_desktop.showAlert({ QStringLiteral("Remove the game and the engine?"),
                                QStringLiteral("This frees ") + ByteCount::format(size)
                                    + QStringLiteral(". Your saved games (in Godot's own folder) are kept."),
                                { QStringLiteral("Remove"), QStringLiteral("Cancel") },
                                true });
    // Only 0, the "Remove" button, goes on; nothing has been deleted up to here.
    if (answer != 0)
        return;
    FileSystem::removeContents(data);
    FileSystem::removeTree(LauncherFolder::root());
    // With the placeholder back, adoptIfNothingCached() knows that no description is held. The
    // state is refreshed last, so that it is read from the emptied disk.
    setInfo(ProjectInfo::placeholder());
    setFailure(std::nullopt);
    m_log.setLines({});
    refreshState();
}

void AppModel::revealInFinder()
{
    const QString root = LauncherFolder::root();
    // The folder may not exist before the first download, so an alert explains that instead.
    if (FileSystem::occupied(root))
        m_desktop.revealInFileBrowser(root);
    else
        m_desktop.showAlert({ QStringLiteral("Nothing downloaded yet"),
                              QStringLiteral("Press Play first; the files will then appear here."),
                              {} });
}

void AppModel::showSaves()
{
    const QString saves = savesFolder();
    if (FileSystem::occupied(saves))
        m_desktop.revealInFileBrowser(saves);
    else
        m_desktop.showAlert({ QStringLiteral("No saves yet"),
                              QStringLiteral("Godot creates its save folder the first time the game saves something."),
                              {} });
}

bool AppModel::confirmQuit()
{
    if (!gameRunning() && !m_work)
        return true;
    const bool playing = gameRunning();
    const int answer = m_desktop.showAlert(
        { playing ? QStringLiteral("The game is still running") : QStringLiteral("A download is still running"),
          playing ? QStringLiteral("Quitting will close the game too.") : QStringLiteral("Quitting will cancel it."),
          { QStringLiteral("Quit"), QStringLiteral("Keep open") } });
    if (answer != 0)
        return false;
    // The game is reached as well, since launchGame() gave the runner a token from the same
    // source.
    cancel();
    return true;
}
