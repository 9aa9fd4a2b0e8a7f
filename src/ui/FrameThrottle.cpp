/*
 * Turns requests into delayed runs of the job; a running timer is not restarted, so steady
 * requests cannot keep putting it off.
 */
#include "ui/FrameThrottle.h"

FrameThrottle::FrameThrottle(std::function<void()> job, QObject* parent)
    : QObject(parent)
    , m_job(std::move(job))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(frameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_job(); });
}

void FrameThrottle::request()
{
    if (!m_timer.isActive())
        m_timer.start();
}
