#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

// Runs a job once, right after a window's first frame has been handed to the window system, so that what that frame
// does not show (the window's icon, say) does not delay it. The expose that brings the first frame is painted while
// it is handled, so a job queued from it runs once the frame is out.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    // The window must have its native window, which it has from its show event on.
    static void then(QWidget& window, std::function<void()> job);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrame(QWindow& window, std::function<void()> job);
    void runSoon();

    std::function<void()> m_job;
};
