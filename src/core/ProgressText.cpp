/*
 * Turns byte counts into a download's detail line. Each report feeds the rate meter and the stored
 * counts, from which the amount, the speed and the time left are joined; the waiting text reuses
 * the counts stored last. A new download needs restart() first, or the old counts and retry state
 * carry over.
 */
#include "core/ProgressText.h"

#include "base/ByteCount.h"

#include <QCoreApplication>

#include <cmath>

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

void ProgressText::restart()
{
    m_rate.restart();
    m_received = 0;
    m_expected = -1;
    m_retrying = false;
    m_resumedAt.reset();
}

std::optional<QString> ProgressText::report(std::chrono::milliseconds at, qint64 received, qint64 expected,
                                            double averageBytesPerSecond)
{
    m_rate.record(at, received);
    m_received = received;
    m_expected = expected;
    if (m_retrying) {
        // The first report after a retry sets the baseline, and only a larger count ends the
        // notice: with reports of 40, 40 and 41 bytes, the first two give nothing and the third
        // gives a text.
        if (!m_resumedAt || received <= *m_resumedAt) {
            m_resumedAt = m_resumedAt.value_or(received);
            return std::nullopt;
        }
        m_retrying = false;
        m_resumedAt.reset();
    }
    const double speed = m_rate.bytesPerSecond().value_or(averageBytesPerSecond);
    QString text = amount() + separator
        + QCoreApplication::translate("ProgressText", "%1/s").arg(ByteCount::format(static_cast<qint64>(speed)));
    if (const std::optional<QString> remaining = left(speed))
        text += separator + *remaining;
    return text;
}

void ProgressText::retrying()
{
    m_retrying = true;
    m_resumedAt.reset();
    // The wait and the failed attempt say nothing of the speed to come.
    m_rate.restart();
}

std::optional<QString> ProgressText::waiting() const
{
    if (m_retrying)
        return std::nullopt;
    return amount() + separator + waitingText();
}

QString ProgressText::timeLeft(double seconds)
{
    // Rounded up before the unit is chosen, so 59.2 seconds becomes 60 and reads as 1 min; 90
    // seconds reads as 2 min.
    const auto whole = static_cast<qint64>(std::ceil(seconds));
    if (whole < 60)
        return QCoreApplication::translate("ProgressText", "about %1 s left").arg(std::max<qint64>(whole, 1));
    return QCoreApplication::translate("ProgressText", "about %1 min left")
        .arg(std::llround(static_cast<double>(whole) / 60));
}

QString ProgressText::amount() const
{
    if (m_expected < 1)
        return ByteCount::format(m_received);
    // Rounded down, so that 100 % does not show before the last byte: 599 of 600 gives 99.
    const auto percent = static_cast<qint64>(std::floor(static_cast<double>(m_received) * 100 / m_expected));
    return QCoreApplication::translate("ProgressText", "%1 of %2 (%3 %)")
        .arg(ByteCount::format(m_received), ByteCount::format(m_expected))
        .arg(percent);
}

std::optional<QString> ProgressText::left(double bytesPerSecond) const
{
    if (m_expected < 1 || m_received >= m_expected || bytesPerSecond <= 0)
        return std::nullopt;
    return timeLeft(static_cast<double>(m_expected - m_received) / bytesPerSecond);
}
