/*
 * Queues a job on the event loop from whichever comes first: a window already exposed, its next
 * expose event, or the timer running out. The object is a child of the native window, so a window
 * destroyed earlier takes the job with it, unrun.
 */
#include "ui/FirstFrame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

FirstFrame::FirstFrame(QWindow& window, std::function<void()> job)
    : QObject(&window)
    , m_window(window)
    , m_job(std::move(job))
{
    m_longestWait.setSingleShot(true);
    m_longestWait.setInterval(longestWaitMs);
    connect(&m_longestWait, &QTimer::timeout, this, &FirstFrame::runSoon);
}

void FirstFrame::then(QWidget& window, std::function<void()> job)
{
    QWindow* native = window.windowHandle();
    Q_ASSERT(native);
    auto* frame = new FirstFrame(*native, std::move(job));
    if (native->isExposed()) {
        frame->runSoon();
        return;
    }
    native->installEventFilter(frame);
    frame->m_longestWait.start();
}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Expose && m_window.isExposed())
        runSoon();
    return false;
}

void FirstFrame::runSoon()
{
    // The expose event and the timer can both lead here; the flag lets the first one alone queue
    // the job.
    if (m_queued)
        return;
    m_queued = true;
    m_longestWait.stop();
    m_window.removeEventFilter(this);
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_job();
            deleteLater();
        },
        Qt::QueuedConnection);
}
