#pragma once

#include "processes/Callbacks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QStringList>

class QProcess;

// Runs one child program to its end and hands every line of its merged output to `onLine`, in order.
class ManagedProcess : public QObject
{
    Q_OBJECT
public:
    ManagedProcess(QString executable, QStringList arguments, LineCallback onLine, QObject* parent = nullptr);
    // A child still running is sent the terminate signal and let go, never killed.
    ~ManagedProcess() override;

    // Variables added to the inherited environment for this child.
    void addEnvironment(const QString& name, const QString& value);

    // The termination status: the exit code, or the signal number when a signal ended the child.
    // Returns only after every line has been delivered; throws PlatformError when the child cannot start.
    QCoro::Task<int> run();
    // Sends the terminate signal to a child that has been launched, also while it is still starting.
    void terminate();
    bool isRunning() const;

signals:
    // The child has ended and all its output has been delivered, or it could not be started.
    void ended();

private:
    void readAvailable();
    void finish();
    void consume(const QByteArray& chunk);
    void deliverLines(QByteArrayView completeLines);
    void deliver(QByteArrayView line);

    QProcess* m_process;
    LineCallback m_onLine;
    QStringDecoder m_decoder;
    QProcessEnvironment m_addedEnvironment;
    // Bytes after the last line feed seen so far.
    QByteArray m_rest;
};
