#pragma once

#include <QtGlobal>

#include <chrono>
#include <deque>
#include <optional>

// The speed of a transfer over its last few seconds, from the byte counts reported along the way, so that it follows
// the network as it is now rather than the average since the start.
class TransferRate
{
public:
    explicit TransferRate(std::chrono::milliseconds window = std::chrono::seconds(5));

    // Forgets what was recorded, for a transfer that begins anew.
    void restart();
    // The bytes received by the time `at` (on any clock that only moves forward). A count lower than the last one
    // begins anew.
    void record(std::chrono::milliseconds at, qint64 bytes);
    // Bytes per second over the window; nothing until the reports span at least a second.
    std::optional<double> bytesPerSecond() const;

private:
    struct Sample
    {
        std::chrono::milliseconds at;
        qint64 bytes;
    };

    std::chrono::milliseconds m_window;
    std::deque<Sample> m_samples;
};
