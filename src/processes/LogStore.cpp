#include "processes/LogStore.h"

#include "processes/LineLimit.h"
#include "project/LineBreak.h"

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

QString trimmedOfNewlines(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLineBreak(text.at(begin)))
        ++begin;
    while (end > begin && isLineBreak(text.at(end - 1)))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.sliced(begin, end - begin);
}

QString cleaned(const QString& text)
{
    return LineLimit::bounded(trimmedOfNewlines(withoutControlSequences(text)));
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
        push(cleaned(line));
    emit linesChanged();
}

void LogStore::append(const QString& text)
{
    if (push(cleaned(text)))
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
