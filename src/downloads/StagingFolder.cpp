/*
 * Replaces a folder by renaming: the new content is gathered in a hidden sibling of the
 * destination, and commit moves it into place. The constructor clears leftovers before it makes
 * its own folder, which removeLeftovers would otherwise delete. The destructor removes whatever
 * commit did not move.
 */
#include "downloads/StagingFolder.h"

#include "base/PlatformError.h"
#include "downloads/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString stagingPrefix = QStringLiteral(".staging-");
const QString replacedPrefix = QStringLiteral(".replaced-");

} // namespace

StagingFolder::StagingFolder(QString destination)
    : m_destination(QDir::cleanPath(destination))
{
    FileSystem::createFolder(QFileInfo(m_destination).path());
    removeLeftovers();
    m_path = besideDestination(stagingPrefix);
    FileSystem::createFolder(m_path);
}

StagingFolder::~StagingFolder()
{
    FileSystem::removeTree(m_path);
}

void StagingFolder::commit(const QString& entry)
{
    const QString source = entry.isEmpty() ? m_path : entry;
    const QString aside = besideDestination(replacedPrefix);
    const bool replacing = FileSystem::occupied(m_destination);
    // Moved aside instead of deleted, so that a failed rename below can put it back.
    if (replacing)
        FileSystem::rename(m_destination, aside);
    try {
        FileSystem::rename(source, m_destination);
    } catch (const PlatformError&) {
        if (replacing)
            FileSystem::rename(aside, m_destination);
        throw;
    }
    if (replacing)
        FileSystem::removeTree(aside);
}

QString StagingFolder::besideDestination(const QString& prefix) const
{
    return QFileInfo(m_destination).path() + '/' + prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Matches by prefix alone, whatever the destination, so two staging folders must not be in use in
// one parent at once.
void StagingFolder::removeLeftovers() const
{
    const QDir parent = QFileInfo(m_destination).dir();
    const QStringList leftovers = parent.entryList({ stagingPrefix + '*', replacedPrefix + '*' },
                                                   QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers)
        FileSystem::removeTree(parent.filePath(name));
}
