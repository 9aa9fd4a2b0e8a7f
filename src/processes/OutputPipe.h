#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

// The one pipe that a child's standard output and standard error both write to, so that they stay in the order the
// child wrote them. The launcher reads it on the thread that made it, never waiting for more; each read is handed on
// as it came. Both ends are closed in the programs the launcher starts, but for the child's own two streams.
// Where the pipe can be made large enough, a child that keeps writing is read at most once per `pause`, all that has
// come at once: a chatty engine then wakes the launcher a few times per frame instead of at every write, and never
// finds the pipe full.
class OutputPipe : public QObject
{
    Q_OBJECT
public:
    static constexpr int pauseMs = 8;

    // `onRead` gets each read's bytes, its own to change. Throws PlatformError when the system has no pipe to give.
    explicit OutputPipe(std::function<void(QByteArray bytes)> onRead, QObject* parent = nullptr);
    ~OutputPipe() override;

    // For the child, which puts it in place of its standard output and error.
    int writingEnd() const { return m_writing; }
    // Once the child is started: the child's ends are then the only ones.
    void closeWritingEnd();
    // Reads what the pipe holds now, after the child has ended.
    void drain();
    // Reads on until the pipe's end, dropping what it reads, and is deleted then: a child that outlives its reader
    // must never have its writes fail. `onRead` is not called again.
    void discardUntilTheEnd();

private:
    void readArrived();
    // Whether the pipe was found empty, or at its end, before `bytes` were read.
    bool readUpTo(qsizetype bytes);
    // False when the pipe is empty for now or at its end.
    bool readOnce();
    void closeReadingEnd();

    std::function<void(QByteArray)> m_onRead;
    int m_reading = -1;
    int m_writing = -1;
    QSocketNotifier* m_readable = nullptr;
    // Set where the pipe holds far more than a pause's worth of a flood.
    bool m_pausing = false;
    QTimer m_pause;
    bool m_discarding = false;
};
