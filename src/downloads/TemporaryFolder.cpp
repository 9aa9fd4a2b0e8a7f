/*
 * Creates a uniquely named folder and deletes its whole tree on destruction; when creation throws,
 * the destructor never runs.
 */
#include "downloads/TemporaryFolder.h"

#include "downloads/FileSystem.h"

#include <QDir>
#include <QUuid>

TemporaryFolder::TemporaryFolder()
    : m_path(QDir::tempPath() + QStringLiteral("/Tarvel-")
             + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    FileSystem::createFolder(m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    QDir(m_path).removeRecursively();
}
