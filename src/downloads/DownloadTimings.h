#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>

// How long downloads wait: for a transfer that receives too little, between the attempts of one download, between two
// saves of a partial download's record while bytes arrive, and before a silent transfer is shown as waiting.
struct DownloadTimings
{
    // A transfer whose next stallBytes take longer than stallTimeout to come has stalled (see StallWatch).
    std::chrono::milliseconds stallTimeout { 30'000 };
    qint64 stallBytes = 1000;
    // One wait per retry, in order; when they are used up, the last failure stands.
    QList<std::chrono::milliseconds> retryWaits { std::chrono::milliseconds(1000), std::chrono::milliseconds(2000),
                                                  std::chrono::milliseconds(4000) };
    std::chrono::milliseconds recordInterval { 1000 };
    // A download that receives nothing this long says that it waits for the server.
    std::chrono::milliseconds silenceShown { 5000 };

    // What every download follows. The shipped program keeps the values above; tests shorten them.
    static const DownloadTimings& current();
    static void setCurrent(DownloadTimings timings);

    // A duration as the notices and sentences tell it: "0.4 s", "30 s".
    static QString inSeconds(std::chrono::milliseconds duration);
};
