#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;
class QWindow;

// Runs a job once, right after a window's first frame has been handed to the window system, so that what that frame
// does not show (the window's icon, say) does not delay it. The expose that brings the first frame is painted while
// it is handled, so a job queued from it runs once the frame is out. A window that is not exposed for a while (opened
// on a workspace out of sight) gets the job done all the same.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    static constexpr int longestWaitMs = 1000;

    // The window must have its native window, which it has from its show event on.
    static void then(QWidget& window, std::function<void()> job);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrame(QWindow& window, std::function<void()> job);
    void runSoon();

    QWindow& m_window;
    std::function<void()> m_job;
    QTimer m_longestWait;
    bool m_queued = false;
};
