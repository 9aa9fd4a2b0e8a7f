#pragma once

#include "base/Callbacks.h"
#include "base/CancelToken.h"
#include "base/HostPlatform.h"
#include "core/AppState.h"
#include "core/FailureReport.h"
#include "core/ProgressText.h"
#include "core/ResolutionChoice.h"
#include "downloads/CodeHost.h"
#include "downloads/RepoDownloader.h"
#include "engine/EngineChoice.h"
#include "engine/EngineInstaller.h"
#include "engine/EngineSpec.h"
#include "processes/GameRunner.h"
#include "processes/LogStore.h"
#include "project/ProjectInfo.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <exception>
#include <optional>

class Desktop;
class StatusBox;

// The one observable model the window shows: state, progress, the project, the settings and the log.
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

public:
    explicit AppModel(Desktop& desktop, CodeHost codeHost = {}, QObject* parent = nullptr);

    AppState state() const { return m_state; }
    QString stepText() const { return m_stepText; }
    std::optional<double> progress() const { return m_progress; }
    QString detail() const { return m_detail; }
    std::optional<FailureReport> failure() const { return m_failure; }
    ProjectInfo info() const { return m_info; }
    bool fullscreen() const { return m_fullscreen; }
    ResolutionChoice resolution() const { return m_resolution; }

    // Each stores the value and writes it to the settings store at once.
    void setFullscreen(bool on);
    void setResolution(ResolutionChoice choice);

    bool gameRunning() const;
    bool canCancel() const;
    QString savesFolder() const;

    LogStore& log() { return m_log; }
    GameRunner& runner() { return m_runner; }
    const CodeHost& codeHost() const { return m_codeHost; }

    // Report channels for background work: callable from any thread, applied on the model's thread in order.
    ProgressCallback progressHandler();
    LineCallback lineSink();
    void updateProgress(qint64 received, qint64 expected, double bytesPerSecond);

    // Works out from disk whether the game can be played.
    void refreshState();

    // The Play button: sets up what is missing and starts the game, when nothing else runs.
    void play();
    // Stops whatever long work runs: a download, the import, or the game.
    void cancel();
    // The Stop button: asks the game to end; pressed again long after, offers to force it.
    void stopGame();
    bool workHeld() const { return m_work.has_value(); }
    // Whether the job's cancel, or the game's Stop, has been asked for since the job began.
    bool cancelRequested() const { return m_cancel.isCancelled(); }

    // The hint of a failure report, from keywords in the game's last lines.
    static QString plainHint(const QStringList& lines, const HostPlatform& platform = HostPlatform::current());

    void copyFailure();
    void copyLog();
    // Download the game again, or the game and the engine, keeping the saved games; nothing while busy.
    void updateGame();
    void reinstall();
    // Asks, then deletes the launcher folder; nothing while busy.
    void removeEverything();
    void revealInFinder();
    void showSaves();
    // Whether the application may quit now; asks first while work or the game runs, and then cancels it.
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

private:
    friend class StatusBox;

    void loadSettings();
    void loadCachedInfo();
    // A download that has received nothing for a while says so on the detail line.
    void showWaiting();
    // A transfer tried again says so on the detail line, until it receives bytes again, and in the log.
    void showRetry(const QString& notice);
    bool engineInstalledFor(const ProjectInfo& info) const;

    bool busy() const;
    // Deletes the launcher folder's `folders` and the import markers, then sets up without starting the game.
    void setUpAgainWithout(const QStringList& folders);
    void startWork(bool launch);
    QCoro::Task<> runWork(bool launch);
    QCoro::Task<> runAll(bool launch);
    QCoro::Task<QString> gameStep();
    QCoro::Task<> mendAddons(QString project, ProjectInfo onDisk);
    QCoro::Task<> addonStep(QString project, ProjectInfo info);
    void cacheInfo(const ProjectInfo& info);
    void adoptIfNothingCached(const QString& project);
    QCoro::Task<QString> engineStep(EngineSpec spec);
    QCoro::Task<> importStep(EngineSpec spec, QString engine, QString project);
    void throwIfCancelled() const;
    static bool isCancellation(const std::exception_ptr& error);
    void endRun(const std::exception_ptr& error);
    void appendLauncherLine(const QString& text);

    QCoro::Task<> launchGame(QString engine, QString project);
    QStringList playArguments(const QString& project) const;
    void judgeGameEnd(const PlayResult& result);
    void clearMarkers();

    void setState(AppState state);
    void setStepText(QString text);
    void setProgress(std::optional<double> fraction);
    void setDetail(QString text);
    void setFailure(std::optional<FailureReport> report);
    void setInfo(ProjectInfo info);

    Desktop& m_desktop;
    CodeHost m_codeHost;

    AppState m_state;
    QString m_stepText;
    std::optional<double> m_progress;
    QString m_detail;
    std::optional<FailureReport> m_failure;
    ProjectInfo m_info = ProjectInfo::placeholder();
    bool m_fullscreen = false;
    ResolutionChoice m_resolution;

    ProgressText m_progressText;
    QElapsedTimer m_progressClock;
    QTimer m_silence;

    LogStore m_log;
    GameRunner m_runner;
    RepoDownloader m_repo;
    EngineInstaller m_engines;
    // The one long job (setup, and the game after it) while it runs.
    std::optional<QCoro::Task<>> m_work;
    // Tripped by cancel(); a fresh one for each job.
    CancelSource m_cancel;
    std::optional<QString> m_projectURL;
};
