#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>

// The file of one run log, written on the run log's own thread. It grows in two segments: the log's own file, which
// holds the newest lines and is always whole, and the one before it (hidden beside it), which the file was renamed to
// when it reached the byte limit. Closing joins the newest bytes of both into the log's file, at a line's start.
// A launcher killed mid-run leaves both segments; the next run's opening joins them.
// Every step throws PlatformError with the system's reason when the disk refuses it.
class RunLogWriter
{
public:
    RunLogWriter(QString folder, qint64 maxBytes, int keptFiles);

    // Mends what a killed launcher left, removes the oldest logs so that this one is the last of those kept, and
    // creates the file named by `start`.
    void open(const QDateTime& start);
    // Whole lines, each followed by a line feed.
    void write(QByteArrayView lines);
    void close();

private:
    void mendLeftovers();
    void removeOldest();
    void startSegment();
    void rotate();
    void append(QByteArrayView bytes);

    QString m_folder;
    qint64 m_maxBytes;
    int m_keptFiles;
    QString m_path;
    QFile m_file;
    qint64 m_size = 0;
    bool m_hasEarlier = false;
};
