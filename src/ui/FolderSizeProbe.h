#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

// Measures the launcher folder on a worker thread, so that a large folder or a slow disk never holds up the window.
// One walk runs at a time, and a walk starts at most every `minimumGapMs`: the requests that arrive meanwhile, such
// as a download's many progress reports, are folded into one more walk.
class FolderSizeProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr int minimumGapMs = 500;

    explicit FolderSizeProbe(QObject* parent = nullptr);

    void request();

signals:
    void measured(qint64 bytes);

private:
    void start();
    void finish();

    QFutureWatcher<qint64> m_walk;
    QElapsedTimer m_sinceStart;
    QTimer m_wait;
    // Until its result has been handed out, so that no request starts a second walk meanwhile.
    bool m_walking = false;
    bool m_again = false;
};
