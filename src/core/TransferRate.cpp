#include "core/TransferRate.h"

namespace {

// Below this the count of a chunk or two says little about the speed.
constexpr std::chrono::milliseconds shortestSpan(1000);

} // namespace

TransferRate::TransferRate(std::chrono::milliseconds window)
    : m_window(window)
{ }

void TransferRate::restart()
{
    m_samples.clear();
}

void TransferRate::record(std::chrono::milliseconds at, qint64 bytes)
{
    if (!m_samples.empty() && bytes < m_samples.back().bytes)
        restart();
    m_samples.push_back({ at, bytes });
    // The one sample at or before the window's start stays, so that the span covers the whole window.
    while (m_samples.size() > 2 && m_samples[1].at <= at - m_window)
        m_samples.pop_front();
}

std::optional<double> TransferRate::bytesPerSecond() const
{
    if (m_samples.size() < 2)
        return std::nullopt;
    const std::chrono::milliseconds span = m_samples.back().at - m_samples.front().at;
    if (span < shortestSpan)
        return std::nullopt;
    const auto bytes = static_cast<double>(m_samples.back().bytes - m_samples.front().bytes);
    return bytes * 1000.0 / static_cast<double>(span.count());
}
