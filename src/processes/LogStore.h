#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The launcher's one bounded log: the last `maxLines` cleaned lines, oldest first, each cut to LineLimit.
class LogStore : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxLines = 5000;

    explicit LogStore(QObject* parent = nullptr);

    QStringList lines() const;
    qsizetype count() const { return m_count; }
    void setLines(QStringList lines);
    void append(const QString& text);

signals:
    void linesChanged();

private:
    bool push(QString line);

    // A ring of at most maxLines entries: appending never copies the whole log.
    QList<QString> m_ring;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};
