#include "processes/LogStore.h"

#include <QRegularExpression>

namespace {

const QChar escape(0x1b);

QString withoutControlSequences(const QString& text)
{
    // Most lines hold no escape character; the expression is the costly part of an append.
    if (!text.contains(escape))
        return text;
    static const QRegularExpression sequence(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]"));
    return QString(text).remove(sequence);
}

bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString trimmedOfNewlines(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isNewline(text.at(begin)))
        ++begin;
    while (end > begin && isNewline(text.at(end - 1)))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.sliced(begin, end - begin);
}

} // namespace

LogStore::LogStore(QObject* parent)
    : QObject(parent)
{ }

QStringList LogStore::lines() const
{
    QStringList ordered;
    ordered.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        ordered.append(m_ring.at((m_first + i) % maxLines));
    return ordered;
}

void LogStore::setLines(QStringList lines)
{
    m_ring.clear();
    m_first = 0;
    m_count = 0;
    for (const QString& line : lines)
        push(trimmedOfNewlines(withoutControlSequences(line)));
    emit linesChanged();
}

void LogStore::append(const QString& text)
{
    if (push(trimmedOfNewlines(withoutControlSequences(text))))
        emit linesChanged();
}

bool LogStore::push(QString line)
{
    if (line.isEmpty())
        return false;
    if (m_count < maxLines) {
        m_ring.append(std::move(line));
        ++m_count;
    } else {
        m_ring[m_first] = std::move(line);
        m_first = (m_first + 1) % maxLines;
    }
    return true;
}
