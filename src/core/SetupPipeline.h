#pragma once

#include "base/CancelToken.h"
#include "core/InstalledPart.h"
#include "downloads/CodeHost.h"
#include "downloads/RepoDownloader.h"
#include "engine/EngineInstaller.h"
#include "engine/EngineSpec.h"
#include "processes/GameRunner.h"
#include "project/ProjectInfo.h"

#include <QCoroTask>
#include <QObject>
#include <exception>

class RunReports;
class ViewState;

// What a finished setup hands to the game's start.
struct ReadyGame
{
    QString engine;
    QString project;
};

// Brings the launcher from whatever lies on disk to a game that is ready to start: the game and its add-ons, the
// engine build its description needs, and the first import. Each step is skipped when its result is on disk.
class SetupPipeline : public QObject
{
    Q_OBJECT

public:
    SetupPipeline(ViewState& view, RunReports& reports, CodeHost codeHost, QObject* parent = nullptr);

    // Throws the failure that ends the run, or Cancelled once `cancel` is tripped. An installed part with a file
    // missing or of another size than its manifest says, and each of `repairs`, is installed again.
    QCoro::Task<ReadyGame> setUp(CancelToken cancel, QList<InstalledPart> repairs = {});
    // Shows how a run ended early: cancelled (the resting state from disk) or failed (its sentence).
    void endEarly(const std::exception_ptr& error);
    // Whether a request is in flight.
    bool transferring() const;
    const CodeHost& codeHost() const { return m_codeHost; }

private:
    QCoro::Task<QString> gameStep(QList<InstalledPart> repairs, CancelToken cancel);
    QCoro::Task<QString> downloadGame(CancelToken cancel);
    QCoro::Task<QString> repairGame(QString project, ProjectInfo onDisk, QList<InstalledPart> damaged,
                                    CancelToken cancel);
    QCoro::Task<> mendAddons(QString project, ProjectInfo onDisk, CancelToken cancel);
    QCoro::Task<> addonStep(QString project, ProjectInfo info, CancelToken cancel, QStringList refetch = {});
    QCoro::Task<QString> engineStep(EngineSpec spec, QList<InstalledPart> repairs, CancelToken cancel);
    QCoro::Task<QString> installEngine(EngineSpec spec, CancelToken cancel);
    QCoro::Task<QString> repairEngine(EngineSpec spec, CancelToken cancel);
    QCoro::Task<> importStep(EngineSpec spec, QString engine, QString project, CancelToken cancel);

    ViewState& m_view;
    RunReports& m_reports;
    CodeHost m_codeHost;
    RepoDownloader m_repo;
    EngineInstaller m_engines;
    GameRunner m_importer;
};
