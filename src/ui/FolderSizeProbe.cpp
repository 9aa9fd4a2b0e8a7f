/*
 * A request goes through a timer to a walk on the thread pool, and the watcher brings the size
 * back to this object's thread.
 */
#include "ui/FolderSizeProbe.h"
#include "base/LauncherFolder.h"

#include "base/Paths.h"

#include <QtConcurrent>

#include <utility>

FolderSizeProbe::FolderSizeProbe(QObject* parent)
    : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &FolderSizeProbe::start);
    connect(&m_walk, &QFutureWatcher<qint64>::finished, this, &FolderSizeProbe::finish);
}

void FolderSizeProbe::request()
{
    if (m_walking) {
        m_again = true;
    } else if (!m_wait.isActive()) {
        // The gap counts from the last walk's start: 200 ms after it the timer waits 300 ms; after
        // 500 ms or more, or before any walk, it waits 0.
        const qint64 since = m_sinceStart.isValid() ? m_sinceStart.elapsed() : minimumGapMs;
        m_wait.start(int(std::max(qint64(0), minimumGapMs - since)));
    }
}

void FolderSizeProbe::start()
{
    m_walking = true;
    m_sinceStart.start();
    // The folder is worked out here, on the main thread; the walk gets its own copy of the path.
    m_walk.setFuture(QtConcurrent::run(&Paths::folderSize, LauncherFolder::root()));
}

void FolderSizeProbe::finish()
{
    m_walking = false;
    emit measured(m_walk.result());
    if (std::exchange(m_again, false))
        request();
}
