#pragma once

#include "base/Callbacks.h"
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
    // download's errors, or Cancelled.
    QCoro::Task<QString> installGame(ProgressCallback progress);
    // Fetches each declared add-on whose folder is missing or empty; those already in place stay when a later one
    // fails. Throws SetupError or the download's errors.
    QCoro::Task<> fetchSubmodules(ProjectInfo info, ProgressCallback progress, LineCallback log);
    // Told of every retry of a transfer, before its wait.
    void setOnRetry(LineCallback onRetry);
    bool transferring() const { return m_downloader.transferring(); }
    // Ends a running download at once, and the game's installation at its next step.
    void cancel();

private:
    QCoro::Task<> fetchSubmodule(Submodule submodule, QString target, ProgressCallback progress, LineCallback log);

    CodeHost m_codeHost;
    FileDownloader m_downloader;
    bool m_cancelRequested = false;
};
