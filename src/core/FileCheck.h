#pragma once

#include "base/CancelToken.h"
#include "core/InstallChecker.h"
#include "core/InstalledPart.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

// The check of every installed file's content that the settings sheet offers. It runs as the launcher's job, reads
// the files on a worker thread, shows how far it got, and keeps what it found until the files change.
class FileCheck : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        qint64 files = 0;
        qint64 damagedFiles = 0;
        QList<InstalledPart> damaged;

        // "All 1234 installed files are intact." or "3 of 1234 installed files are damaged."
        QString summary() const;
    };

    // How often the progress is shown while the worker reads.
    static constexpr int progressIntervalMs = 50;

    explicit FileCheck(QObject* parent = nullptr);

    bool running() const { return m_running; }
    // The share of the listed bytes read so far, while it runs.
    double progress() const { return m_progress; }
    const std::optional<Outcome>& outcome() const { return m_outcome; }

    // The job's work; never throws. A tripped token ends it soon, with no outcome.
    QCoro::Task<> run(QList<InstalledPart> parts, CancelToken cancel);
    // The files are about to change: what was found no longer holds.
    void forget();

signals:
    void runningChanged();
    void progressChanged();
    void outcomeChanged();

private:
    void setRunning(bool running);
    void setOutcome(std::optional<Outcome> outcome);
    void showProgress();

    bool m_running = false;
    double m_progress = 0;
    std::optional<Outcome> m_outcome;
    std::shared_ptr<InstallChecker::Progress> m_shared;
    QTimer m_poll;
};
