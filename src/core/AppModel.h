#pragma once

#include "core/AppState.h"
#include "core/FailureReport.h"
#include "core/FileCheck.h"
#include "core/GameSession.h"
#include "core/GraphicsChoice.h"
#include "core/LauncherSettings.h"
#include "core/Maintenance.h"
#include "core/ResolutionChoice.h"
#include "core/RunLogFiles.h"
#include "core/RunReports.h"
#include "core/SetupJob.h"
#include "core/SetupPipeline.h"
#include "core/ViewState.h"
#include "downloads/CodeHost.h"
#include "processes/LogStore.h"
#include "project/ProjectInfo.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class Desktop;

// The window's one facade: what it shows (the view state, the settings, the log) and what its buttons do. The work
// itself is done by the parts it holds: the setup job that runs the pipeline and the game session, and maintenance.
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY stepTextChanged)
    Q_PROPERTY(std::optional<double> progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(std::optional<FailureReport> failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(ProjectInfo info READ info NOTIFY infoChanged)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(ResolutionChoice resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(GraphicsChoice::Mode graphics READ graphics WRITE setGraphics NOTIFY graphicsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AppModel(Desktop& desktop, CodeHost codeHost = {}, QObject* parent = nullptr);

    AppState state() const { return m_view.state(); }
    QString stepText() const { return m_view.stepText(); }
    std::optional<double> progress() const { return m_view.progress(); }
    QString detail() const { return m_view.detail(); }
    std::optional<FailureReport> failure() const { return m_view.failure(); }
    ProjectInfo info() const { return m_view.info(); }
    bool fullscreen() const { return m_settings.fullscreen(); }
    ResolutionChoice resolution() const { return m_settings.resolution(); }
    GraphicsChoice::Mode graphics() const { return m_graphics.mode(); }

    // Each stores the value and writes it to the settings store at once.
    void setFullscreen(bool on) { m_settings.setFullscreen(on); }
    void setResolution(ResolutionChoice choice) { m_settings.setResolution(choice); }
    void setGraphics(GraphicsChoice::Mode mode) { m_graphics.setMode(mode); }

    // A job runs: a setup, and the game it started. Play and the maintenance actions wait for its end.
    bool busy() const { return m_job.running(); }
    bool gameRunning() const { return m_view.gameRunning(); }
    bool canCancel() const { return m_view.canCancel(); }
    QString savesFolder() const;

    LogStore& log() { return m_log; }
    const CodeHost& codeHost() const { return m_pipeline.codeHost(); }

    // Works out from disk whether the game can be played.
    void refreshState();

    // The Play button: sets up what is missing and starts the game, when nothing else runs.
    void play();
    // Whether the failure panel offers to play with compatibility graphics: the last start failed on graphics.
    bool offersCompatibilityGraphics() const;
    // Play once with compatibility graphics, when offered; they are kept if the game then stays open.
    void playWithCompatibilityGraphics();
    // Stops whatever the job does: a download, the import, or the game.
    void cancel();
    // The Stop button: stops the game; pressed again long after a stop it ignored, offers to force it.
    void stopGame();

    void copyFailure() { m_maintenance.copyFailure(); }
    void copyLog() { m_maintenance.copyLog(); }
    // Download the game again, or the game and the engine, keeping the saved games; nothing while busy.
    void updateGame();
    void reinstall();
    // Asks, then deletes the launcher folder; nothing while busy.
    void removeEverything();
    void revealInFinder() { m_maintenance.revealLauncherFolder(); }
    void showSaves() { m_maintenance.showSaves(savesFolder()); }
    // The check of every installed file that the settings sheet shows: whether it runs, how far it got, what it found.
    const FileCheck& fileCheck() const { return m_fileCheck; }
    // Whether an installed part that Play uses has a manifest to compare its files with.
    bool canCheckFiles() const;
    // Compares every listed file's content with its manifest, as the job; nothing while busy or with nothing to
    // compare. Play and the maintenance actions wait for its end, as for any job.
    void checkFiles();
    // Ends the check, if that is what runs.
    void cancelFileCheck();
    // Installs the parts the last check found damaged again, without starting the game; nothing while busy.
    void repairFiles();
    // "Show Log Files": the Logs folder in the file browser.
    void showLogFiles() { RunLogFiles::show(m_desktop); }
    // The game's repository page in the web browser, always over https.
    void openRepositoryPage();
    // Whether the application may quit now; asks first while a job runs, and then cancels it.
    bool confirmQuit();

signals:
    void stateChanged();
    void stepTextChanged();
    void progressChanged();
    void detailChanged();
    void failureChanged();
    void infoChanged();
    void fullscreenChanged();
    void resolutionChanged();
    void graphicsChanged();
    void busyChanged();

private:
    void forwardSignals();
    void setUpAgainWithout(const QStringList& folders);
    void startJob(bool launch, GraphicsChoice::Start graphics = GraphicsChoice::Start::asChosen,
                  QList<InstalledPart> repairs = {});
    QCoro::Task<> runJob(bool launch, GraphicsChoice::Start graphics, QList<InstalledPart> repairs, CancelToken cancel);

    Desktop& m_desktop;
    ViewState m_view;
    LauncherSettings m_settings;
    GraphicsChoice m_graphics;
    LogStore m_log;
    RunReports m_reports;
    SetupPipeline m_pipeline;
    GameSession m_session;
    Maintenance m_maintenance;
    FileCheck m_fileCheck;
    SetupJob m_job;
};
