#pragma once

#include "processes/LineBatch.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// The launcher's one bounded log: the last `maxLines` cleaned lines (LogText), oldest first.
// A program's output comes in batches, one change notice each. Their lines are decoded only once the log is read, and
// only those still kept then, so a flood costs little while nobody looks.
class LogStore : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxLines = 5000;
    // Receives the cleaned UTF-8 bytes of lines as they are added, each line followed by a line feed.
    using Recorder = std::function<void(const QByteArray& lines)>;

    explicit LogStore(QObject* parent = nullptr);

    QStringList lines() const;
    qsizetype count() const;
    // How many lines were added since the log was made, those dropped since included.
    qint64 added() const { return m_added; }
    void setLines(QStringList lines);
    void append(const QString& text);
    void appendOutput(const LineBatch& batch);
    // Every line that `append` and `appendOutput` add from now on is handed to `recorder` too; an empty one stops that.
    void setRecorder(Recorder recorder);

signals:
    void linesChanged();

private:
    // Cleaned lines of one batch, not yet decoded.
    struct Block
    {
        QByteArray bytes;
        qsizetype count = 0;
    };

    void decodeBlocks() const;
    void push(QString line) const;
    void clear();

    // A ring of at most maxLines entries: appending never copies the whole log. Decoding fills it when the log is
    // read, which changes nothing anybody sees.
    mutable QList<QString> m_ring;
    mutable qsizetype m_first = 0;
    mutable qsizetype m_count = 0;
    // Newer than the ring: the blocks whose lines may still be kept.
    mutable std::deque<Block> m_blocks;
    mutable qsizetype m_blockLines = 0;
    qint64 m_added = 0;
    Recorder m_recorder;
};
