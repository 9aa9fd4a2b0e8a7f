#pragma once

#include "core/TransferRate.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <optional>

// The detail line of a download: "31.2 MB of 60.0 MB (52 %) · 2.5 MB/s · about 12 s left", with the speed of the
// last seconds. While nothing arrives, "Waiting for the server…" stands in place of the speed and the time left. A
// retry's notice stays until bytes arrive again, so that the bar never moves back to where the retry resumes without
// the notice that says why.
class ProgressText
{
public:
    static QString waitingText() { return QCoreApplication::translate("ProgressText", "Waiting for the server…"); }

    // A new download begins.
    void restart();
    // The text for a report at `at` (on a clock that only moves forward); nothing while a retry's notice stays.
    // `averageBytesPerSecond` stands in until the reports span long enough to tell the recent speed.
    std::optional<QString> report(std::chrono::milliseconds at, qint64 received, qint64 expected,
                                  double averageBytesPerSecond);
    // A retry was announced; its notice stays until the next attempt receives bytes.
    void retrying();
    // The text while nothing has arrived for a while; nothing while a retry's notice stays, which says more.
    std::optional<QString> waiting() const;

    // "about 12 s left" under a minute, "about 3 min left" above.
    static QString timeLeft(double seconds);

private:
    QString amount() const;
    std::optional<QString> left(double bytesPerSecond) const;

    TransferRate m_rate;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    bool m_retrying = false;
    // The count of the first report after a retry: where the new attempt begins.
    std::optional<qint64> m_resumedAt;
};
