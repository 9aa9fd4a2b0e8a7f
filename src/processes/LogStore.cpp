/*
 * Keeps the newest log lines in two stages: a ring of decoded strings and, newer than those, a
 * queue of undecoded blocks. Program output joins the queue; reading the log, or appending a
 * single line, first moves the queue into the ring so that order is kept. Both stages are bounded
 * by maxLines.
 */
#include "processes/LogStore.h"

#include "processes/LogText.h"

#include <algorithm>
#include <cstring>

LogStore::LogStore(QObject* parent)
    : QObject(parent)
{ }

QStringList LogStore::lines() const
{
    decodeBlocks();
    QStringList ordered;
    ordered.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        ordered.append(m_ring.at((m_first + i) % maxLines));
    return ordered;
}

qsizetype LogStore::count() const
{
    // Counts waiting lines without decoding them; ring and blocks together may exceed the bound
    // until the next decoding.
    return std::min(maxLines, m_count + m_blockLines);
}

void LogStore::setLines(QStringList lines)
{
    // Waiting blocks go as well, but m_added keeps counting, and the recorder is not told of these
    // lines.
    clear();
    for (const QString& line : lines) {
        QString cleaned = LogText::cleaned(line);
        if (!cleaned.isEmpty()) {
            push(std::move(cleaned));
            ++m_added;
        }
    }
    emit linesChanged();
}

void LogStore::append(const QString& text)
{
    QString line = LogText::cleaned(text);
    if (line.isEmpty())
        return;
    // Behind the lines still waiting to be decoded.
    decodeBlocks();
    if (m_recorder)
        m_recorder(line.toUtf8() + '\n');
    push(std::move(line));
    ++m_added;
    emit linesChanged();
}

void LogStore::appendOutput(const LineBatch& batch)
{
    LogText::Lines cleaned = LogText::cleaned(batch);
    if (cleaned.count == 0)
        return;
    if (m_recorder)
        m_recorder(cleaned.bytes);
    m_added += cleaned.count;
    m_blockLines += cleaned.count;
    m_blocks.push_back({ std::move(cleaned.bytes), cleaned.count });
    // Lines that the newer blocks alone push out of the bound are never decoded.
    while (m_blockLines - m_blocks.front().count >= maxLines) {
        // With blocks of 3000, 2500 and 2600 lines, the first goes because 5100 remain; the second
        // stays, since 2600 would be too few. The newest block always stays, as nothing would
        // remain without it.
        m_blockLines -= m_blocks.front().count;
        m_blocks.pop_front();
    }
    emit linesChanged();
}

void LogStore::setRecorder(Recorder recorder)
{
    m_recorder = std::move(recorder);
}

void LogStore::decodeBlocks() const
{
    // Only the lines that stay in the ring are decoded.
    qsizetype skipped = m_blockLines - std::min(m_blockLines, maxLines);
    for (const Block& block : m_blocks) {
        // For those 5100 waiting lines `skipped` starts at 100, so the first 100 lines of the
        // older block are passed over undecoded.
        if (skipped >= block.count) {
            skipped -= block.count;
            continue;
        }
        const char* cursor = block.bytes.constData();
        const char* const end = cursor + block.bytes.size();
        while (cursor < end) {
            const auto* feed = static_cast<const char*>(std::memchr(cursor, '\n', size_t(end - cursor)));
            if (skipped > 0)
                --skipped;
            else
                push(LineBatch::decoded(QByteArrayView(cursor, feed)));
            cursor = feed + 1;
        }
    }
    m_blocks.clear();
    m_blockLines = 0;
}

void LogStore::push(QString line) const
{
    if (m_count < maxLines) {
        m_ring.append(std::move(line));
        ++m_count;
    } else {
        // Once the ring is full, m_first is the oldest line: it is overwritten, and the next one
        // becomes the oldest.
        m_ring[m_first] = std::move(line);
        m_first = (m_first + 1) % maxLines;
    }
}

void LogStore::clear()
{
    m_ring.clear();
    m_first = 0;
    m_count = 0;
    m_blocks.clear();
    m_blockLines = 0;
}
