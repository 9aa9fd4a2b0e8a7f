#pragma once

#include "base/Callbacks.h"
#include "core/ProgressText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class LogStore;
class ViewState;

// The channels through which a run's collaborators report: progress of a download, status texts of the engine
// installer, lines for the log, retry notices. Each can be called from any thread and is applied on the main thread
// in the order given; a report that arrives after the reports are gone does nothing.
class RunReports : public QObject
{
    Q_OBJECT

public:
    // `transferring` tells whether a request is in flight, so that silence after the last byte is not shown as
    // waiting for the server.
    RunReports(ViewState& view, LogStore& log, std::function<bool()> transferring, QObject* parent = nullptr);

    // For one download, from its start.
    ProgressCallback progress();
    // Shows each status as the downloading step, in `step` as its "%1" ("Step 2 of 3 · %1").
    StatusCallback status(QString step);
    LineCallback lines();
    // Shown on the detail line until the next attempt brings bytes, and logged.
    LineCallback retryNotice();
    // A line of the launcher's own: "• " + text.
    void tell(const QString& text);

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
};
