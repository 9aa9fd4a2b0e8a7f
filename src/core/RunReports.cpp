/*
 * Turns reports from a run's collaborators into changes of the view and lines of the log. The
 * callbacks handed out here hold only a weak pointer and post their work to the main thread, where
 * the private show functions apply it. Download progress and a single-shot timer work together:
 * each progress report restarts the timer, and its expiry puts a waiting text on the detail line.
 * While a run log is open, a recorder set on the log store passes its lines on to that run log.
 */
#include "core/RunReports.h"

#include "base/LauncherFolder.h"
#include "core/MainThread.h"
#include "core/RunLog.h"
#include "core/ViewState.h"
#include "downloads/DownloadTimings.h"
#include "processes/LogStore.h"

#include <QPointer>

RunReports::RunReports(ViewState& view, LogStore& log, std::function<bool()> transferring, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_log(log)
    , m_transferring(std::move(transferring))
{
    m_clock.start();
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &RunReports::showWaiting);
}

RunReports::~RunReports()
{
    // The recorder holds a raw pointer to the run log, which is destroyed with the members after
    // this body, while the log store is only referenced and may live on.
    m_log.setRecorder({});
}

ProgressCallback RunReports::progress()
{
    m_progressText.restart();
    // Timed from now, so that a server that never answers is seen waited for as well.
    m_silence.start(DownloadTimings::current().silenceShown);
    // The pointer is tested inside the posted call, since the reports may be destroyed between
    // posting and running.
    return [reports = QPointer<RunReports>(this)](qint64 received, qint64 expected, double bytesPerSecond) {
        MainThread::post(reports, [reports, received, expected, bytesPerSecond] {
            if (reports)
                reports->showProgress(received, expected, bytesPerSecond);
        });
    };
}

StatusCallback RunReports::status(QString step)
{
    return [reports = QPointer<RunReports>(this), step](const QString& text) {
        // The text is put into the step on the calling thread: "Step 2 of 3 · %1" with "Unpacking"
        // is posted as "Step 2 of 3 · Unpacking".
        MainThread::post(reports, [reports, line = step.arg(text)] {
            if (reports)
                reports->showStatus(line);
        });
    };
}

LineCallback RunReports::lines()
{
    // Guards the log store rather than the reports, so lines still arrive as long as the log
    // lives.
    return [log = QPointer<LogStore>(&m_log)](const QString& line) {
        MainThread::post(log, [log, line] {
            if (log)
                log->append(line);
        });
    };
}

LineBatchCallback RunReports::output()
{
    return [log = QPointer<LogStore>(&m_log)](const LineBatch& batch) {
        MainThread::post(log, [log, batch] {
            if (log)
                log->appendOutput(batch);
        });
    };
}

LineCallback RunReports::retryNotice()
{
    return [reports = QPointer<RunReports>(this)](const QString& notice) {
        MainThread::post(reports, [reports, notice] {
            if (reports)
                reports->showRetry(notice);
        });
    };
}

void RunReports::tell(const QString& text)
{
    m_log.append(QStringLiteral("• ") + text);
}

void RunReports::beginRunLog()
{
    // Made once and reused by later runs, so the raw pointer given to the recorder stays valid
    // until destruction.
    if (!m_runLog) {
        m_runLog = std::make_unique<RunLog>(LauncherFolder::logs(), [this](const QString& reason) {
            tell(tr("This run's log could not be saved in the Logs folder: %1").arg(reason));
        });
    }
    m_runLog->begin();
    m_log.setRecorder([runLog = m_runLog.get()](const QByteArray& lines) { runLog->record(lines); });
}

void RunReports::endRunLog()
{
    // Detached before the end, so that no further line is recorded into a log that is finishing.
    m_log.setRecorder({});
    if (m_runLog)
        m_runLog->end();
}

void RunReports::waitForRunLogs()
{
    if (m_runLog)
        m_runLog->waitUntilWritten();
}

void RunReports::showProgress(qint64 received, qint64 expected, double bytesPerSecond)
{
    // An expected size of zero or less gives no fraction, which also avoids dividing by zero; 50
    // of 200 bytes gives 0.25.
    if (expected < 1)
        m_view.setProgress(std::nullopt);
    else
        m_view.setProgress(static_cast<double>(received) / static_cast<double>(expected));
    const std::chrono::milliseconds now(m_clock.elapsed());
    if (const std::optional<QString> text = m_progressText.report(now, received, expected, bytesPerSecond))
        m_view.setDetail(*text);
    // No report comes while nothing arrives: the silence is timed here.
    m_silence.start(DownloadTimings::current().silenceShown);
}

void RunReports::showWaiting()
{
    // Unpacking and checking come after the last byte: no server is waited for then.
    if (!m_transferring())
        return;
    if (const std::optional<QString> text = m_progressText.waiting())
        m_view.setDetail(*text);
}

void RunReports::showRetry(const QString& notice)
{
    m_progressText.retrying();
    m_view.setDetail(notice);
    tell(notice);
}

void RunReports::showStatus(const QString& text)
{
    m_view.setStepText(text);
    m_view.setState(AppState::downloading(text));
    m_view.setProgress(std::nullopt);
}
