#pragma once

#include "base/Callbacks.h"
#include "processes/LineBatch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class OutputPipe;
class QProcess;

// Runs one child program to its end and hands every line of its merged output on, in order: the complete lines of each
// read as one batch, or one line at a time, decoded. A line longer than LineLimit is cut. The child runs in a process
// group of its own, so that the programs it starts are signalled with it.
class ManagedProcess : public QObject
{
    Q_OBJECT
public:
    ManagedProcess(QString executable, QStringList arguments, LineBatchCallback onLines, QObject* parent = nullptr);
    ManagedProcess(QString executable, QStringList arguments, LineCallback onLine, QObject* parent = nullptr);
    // A child still running and its group are sent the terminate signal and let go, never killed.
    ~ManagedProcess() override;

    // Variables added to the inherited environment for this child.
    void addEnvironment(const QString& name, const QString& value);

    // The termination status: the exit code, or the signal number when a signal ended the child.
    // Returns only after every line has been delivered; throws PlatformError when the child cannot start.
    QCoro::Task<int> run();
    // Send the terminate or the kill signal to the child's group once the child has been launched, also while it is
    // still starting.
    void terminate();
    void kill();
    bool isRunning() const;

signals:
    // The child has ended and all its output has been delivered, or it could not be started.
    void ended();

private:
    void receive(QByteArray bytes);
    void finish();
    void signalGroup(int signal);
    void consume(QByteArray chunk);
    void endLine(QByteArrayView tail);
    void keepPartial(QByteArrayView piece);
    void addBounded(QByteArrayView line);
    void deliver();

    QProcess* m_process;
    // Made by `run`; read without Qt's own buffering of the child's output, which costs more than the reading itself.
    OutputPipe* m_output = nullptr;
    LineBatchCallback m_onLines;
    QProcessEnvironment m_addedEnvironment;
    // The lines of the read under way.
    LineBatch m_batch;
    // The start of the line still waiting for its line feed, at most one byte longer than LineLimit allows.
    QByteArray m_rest;
    // The line under way has been handed out cut; its bytes up to the next line feed are dropped.
    bool m_cutting = false;
};
