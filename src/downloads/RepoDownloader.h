#pragma once

#include "base/Callbacks.h"
#include "base/CancelToken.h"
#include "downloads/CodeHost.h"
#include "downloads/FileDownloader.h"
#include "project/ProjectInfo.h"

#include <QCoroTask>
#include <QObject>

// Brings the game's source onto the disk: the archive of its main branch into "Game", then the add-ons it
// declares as git submodules.
class RepoDownloader : public QObject
{
    Q_OBJECT
public:
    explicit RepoDownloader(CodeHost codeHost = {}, QObject* parent = nullptr);

    // Replaces "Game" with a fresh download and returns the project folder inside it. Throws SetupError, the
    // download's errors, or Cancelled once `cancel` is tripped (at once during a transfer, otherwise at the next
    // step).
    QCoro::Task<QString> installGame(ProgressCallback progress, CancelToken cancel);
    // Fetches each declared add-on whose folder is missing or empty, and those at the paths `refetch` names in any
    // case; those already in place stay when a later one fails. Throws SetupError, the download's errors, or Cancelled
    // as installGame does.
    QCoro::Task<> fetchSubmodules(ProjectInfo info, ProgressCallback progress, LineCallback log, CancelToken cancel,
                                  QStringList refetch = {});
    // Told of every retry of a transfer, before its wait.
    void setOnRetry(LineCallback onRetry);
    bool transferring() const { return m_downloader.transferring(); }

private:
    QCoro::Task<> fetchSubmodule(Submodule submodule, QString target, ProgressCallback progress, LineCallback log,
                                 CancelToken cancel);

    CodeHost m_codeHost;
    FileDownloader m_downloader;
};
