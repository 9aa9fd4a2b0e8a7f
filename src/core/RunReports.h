#pragma once

#include "base/Callbacks.h"
#include "core/ProgressText.h"
#include "processes/LineBatch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class LogStore;
class RunLog;
class ViewState;

// The channels through which a run's collaborators report: progress of a download, status texts of the engine
// installer, lines for the log, the engine's output, retry notices. Each can be called from any thread and is applied
// on the main thread in the order given; a report that arrives after the reports are gone does nothing.
// Between the start and the end of a run log, every line the log takes is written to the run's file as well.
class RunReports : public QObject
{
    Q_OBJECT

public:
    // `transferring` tells whether a request is in flight, so that silence after the last byte is not shown as
    // waiting for the server.
    RunReports(ViewState& view, LogStore& log, std::function<bool()> transferring, QObject* parent = nullptr);
    ~RunReports() override;

    // For one download, from its start.
    ProgressCallback progress();
    // Shows each status as the downloading step, in `step` as its "%1" ("Step 2 of 3 · %1").
    StatusCallback status(QString step);
    LineCallback lines();
    // A program's output, the complete lines of each read at once.
    LineBatchCallback output();
    // Shown on the detail line until the next attempt brings bytes, and logged.
    LineCallback retryNotice();
    // A line of the launcher's own: "• " + text.
    void tell(const QString& text);

    // A Play: its file in the Logs folder is named by the time it starts, and finished on its own thread after the end.
    void beginRunLog();
    void endRunLog();
    // Blocks until the run logs are finished on disk.
    void waitForRunLogs();

    void showProgress(qint64 received, qint64 expected, double bytesPerSecond);

private:
    void showWaiting();
    void showRetry(const QString& notice);
    void showStatus(const QString& text);

    ViewState& m_view;
    LogStore& m_log;
    std::function<bool()> m_transferring;
    ProgressText m_progressText;
    QElapsedTimer m_clock;
    QTimer m_silence;
    // Made by the first run, so that no thread is started before.
    std::unique_ptr<RunLog> m_runLog;
};
