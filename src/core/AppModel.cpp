/*
 * Carries out what the window's buttons ask for, with at most one job running at a time: each path
 * to m_job.start tests busy() first. Play, update, reinstall and repair meet in startJob, which
 * clears the last failure and check result and hands runJob to the job. runJob waits for the
 * pipeline to set the game up, then either plays it through the session or only reads the state
 * from disk again. The parts write to the shared view state, whose signals are passed on as the
 * model's own.
 */
#include "core/AppModel.h"

#include "base/LauncherFolder.h"
#include "core/Desktop.h"
#include "core/DiskState.h"
#include "core/InstallChecker.h"
#include "core/ProjectCache.h"
#include "core/SavesFolder.h"

#include <QPointer>

// The parts take references to m_view, m_log and m_graphics, so those must stay declared before
// them in the class. The lambda reads m_pipeline, which is built after m_reports, so it must not
// be called before the pipeline exists.
AppModel::AppModel(Desktop& desktop, CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_reports(m_view, m_log, [this] { return m_pipeline.transferring(); })
    , m_pipeline(m_view, m_reports, std::move(codeHost))
    , m_session(m_view, m_reports, m_log, desktop, m_graphics)
    , m_maintenance(m_view, m_log, desktop)
{
    forwardSignals();
    if (std::optional<ProjectInfo> cached = ProjectCache::read())
        m_view.setInfo(std::move(*cached));
    refreshState();
}

void AppModel::forwardSignals()
{
    connect(&m_view, &ViewState::stateChanged, this, &AppModel::stateChanged);
    connect(&m_view, &ViewState::stepTextChanged, this, &AppModel::stepTextChanged);
    connect(&m_view, &ViewState::progressChanged, this, &AppModel::progressChanged);
    connect(&m_view, &ViewState::detailChanged, this, &AppModel::detailChanged);
    connect(&m_view, &ViewState::failureChanged, this, &AppModel::failureChanged);
    connect(&m_view, &ViewState::infoChanged, this, &AppModel::infoChanged);
    connect(&m_settings, &LauncherSettings::fullscreenChanged, this, &AppModel::fullscreenChanged);
    connect(&m_settings, &LauncherSettings::resolutionChanged, this, &AppModel::resolutionChanged);
    connect(&m_graphics, &GraphicsChoice::modeChanged, this, &AppModel::graphicsChanged);
    connect(&m_job, &SetupJob::runningChanged, this, &AppModel::busyChanged);
}

QString AppModel::savesFolder() const
{
    return SavesFolder::location(m_view.info().name);
}

void AppModel::refreshState()
{
    DiskState::refresh(m_view);
}

void AppModel::play()
{
    if (!busy())
        startJob(true);
}

bool AppModel::offersCompatibilityGraphics() const
{
    const std::optional<FailureReport> report = failure();
    // Judged from the failure on show, which startJob clears, so the offer ends as soon as any
    // setup starts.
    return report && GraphicsChoice::offeredFor(*report);
}

void AppModel::playWithCompatibilityGraphics()
{
    if (!busy() && offersCompatibilityGraphics())
        startJob(true, GraphicsChoice::Start::compatibilityTrial);
}

void AppModel::cancel()
{
    m_job.cancel();
}

void AppModel::stopGame()
{
    if (m_session.stopIgnored())
        m_session.offerForceStop();
    else
        m_job.cancel();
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
    // The folders are forgotten before the job starts, because that job's setup is what fills them
    // again. It runs with launch false, so it ends in refreshState() and opens no game.
    m_maintenance.forget(folders);
    startJob(false);
}

void AppModel::removeEverything()
{
    if (busy())
        return;
    // The last Play's log may still be finished on its own thread, in the folder about to go.
    m_reports.waitForRunLogs();
    // A false result keeps the findings of the last check.
    if (m_maintenance.removeEverything())
        m_fileCheck.forget();
}

bool AppModel::canCheckFiles() const
{
    return !busy() && InstallChecker::anyManifest(InstallChecker::partsInUse(m_view.info()));
}

void AppModel::checkFiles()
{
    if (busy())
        return;
    // Worked out once and captured by value, so the check keeps to this list even if the project's
    // description changes while it runs.
    const QList<InstalledPart> parts = InstallChecker::partsInUse(m_view.info());
    if (!InstallChecker::anyManifest(parts))
        return;
    m_job.start([this, parts](CancelToken cancel) { return m_fileCheck.run(parts, std::move(cancel)); });
}

void AppModel::cancelFileCheck()
{
    // The job may just as well be a download or the game; without this test a late click would
    // cancel that instead.
    if (m_fileCheck.running())
        m_job.cancel();
}

void AppModel::repairFiles()
{
    // The damaged list is copied into startJob's by-value parameter before startJob forgets the
    // outcome it comes from. A reference there would be left without its list.
    if (!busy() && m_fileCheck.outcome() && !m_fileCheck.outcome()->damaged.isEmpty())
        startJob(false, GraphicsChoice::Start::asChosen, m_fileCheck.outcome()->damaged);
}

void AppModel::openRepositoryPage()
{
    const QUrl page = CodeHost { QStringLiteral("https"), codeHost().host }.repositoryPage();
    // The root folder when no address can be formed from the host.
    m_desktop.openUrl(page.isValid() ? page : QUrl::fromLocalFile(QStringLiteral("/")));
}

bool AppModel::confirmQuit()
{
    // A file check makes busy() true as well, so it is tested first; otherwise the alert below
    // would speak of a download.
    if (m_fileCheck.running()) {
        // A check loses nothing when it ends early.
        cancel();
        return true;
    }
    if (!busy())
        return true;
    const bool playing = gameRunning();
    const int answer
        = m_desktop.showAlert({ playing ? tr("The game is still running") : tr("A download is still running"),
                                playing ? tr("Quitting will close the game too.") : tr("Quitting will cancel it."),
                                { tr("Quit"), tr("Keep open") } });
    // The answer is the button's position: 0 is "Quit", and anything else keeps the launcher open.
    if (answer != 0)
        return false;
    cancel();
    return true;
}

void AppModel::startJob(bool launch, GraphicsChoice::Start graphics, QList<InstalledPart> repairs)
{
    m_view.setFailure(std::nullopt);
    // What a check found no longer holds once the setup has installed anything again.
    m_fileCheck.forget();
    m_job.start([this, launch, graphics, repairs](CancelToken cancel) {
        return runJob(launch, graphics, repairs, std::move(cancel));
    });
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
QCoro::Task<> AppModel::runJob(bool launch, GraphicsChoice::Start graphics, QList<InstalledPart> repairs,
                               CancelToken cancel)
{
    // Turns null when the model is destroyed, which can happen during a wait; the steps after the
    // try block's waits test it before they touch a member.
    const QPointer<AppModel> self(this);
    // Each Play's lines are kept in a file as well.
    if (launch)
        m_reports.beginRunLog();
    try {
        const ReadyGame game = co_await m_pipeline.setUp(cancel, repairs);
        if (launch)
            co_await m_session.play(game, m_settings.playArguments(game.project), graphics, cancel);
        else
            refreshState();
    } catch (...) {
        // Cancellation arrives here like any other exception. It goes no further, so the run log
        // below is closed after a failed run too.
        if (self)
            m_pipeline.endEarly(std::current_exception());
    }
    if (self && launch)
        m_reports.endRunLog();
}
