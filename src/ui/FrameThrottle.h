#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Runs a job at most once per frame however often it is asked for: the first request arms a single-shot timer of
// one frame, and the requests that follow until it fires are folded into that one run.
class FrameThrottle : public QObject
{
    Q_OBJECT
public:
    static constexpr int frameMs = 16;

    explicit FrameThrottle(std::function<void()> job, QObject* parent = nullptr);

    void request();
    bool pending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_job;
};
