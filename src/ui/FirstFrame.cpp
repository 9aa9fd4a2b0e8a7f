#include "ui/FirstFrame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

FirstFrame::FirstFrame(QWindow& window, std::function<void()> job)
    : QObject(&window)
    , m_job(std::move(job))
{ }

void FirstFrame::then(QWidget& window, std::function<void()> job)
{
    QWindow* native = window.windowHandle();
    Q_ASSERT(native);
    auto* frame = new FirstFrame(*native, std::move(job));
    if (native->isExposed())
        frame->runSoon();
    else
        native->installEventFilter(frame);
}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        runSoon();
    }
    return false;
}

void FirstFrame::runSoon()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_job();
            deleteLater();
        },
        Qt::QueuedConnection);
}
