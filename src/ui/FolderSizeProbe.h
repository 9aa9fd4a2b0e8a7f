#pragma once

#include <QFutureWatcher>
#include <QObject>

// Measures the launcher folder on a worker thread, so that a large folder or a slow disk never holds up the window.
// One walk runs at a time; requests during a walk are folded into one more walk after it.
class FolderSizeProbe : public QObject
{
    Q_OBJECT
public:
    explicit FolderSizeProbe(QObject* parent = nullptr);

    void request();

signals:
    void measured(qint64 bytes);

private:
    void start();
    void finish();

    QFutureWatcher<qint64> m_walk;
    // Until its result has been handed out, so that no request starts a second walk meanwhile.
    bool m_walking = false;
    bool m_again = false;
};
