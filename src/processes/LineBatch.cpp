/*
 * Builds and decodes batches of output lines, kept in one byte array where a line feed ends each
 * line.
 */
#include "processes/LineBatch.h"

#include <QStringDecoder>

#include <utility>

LineBatch::LineBatch(QByteArray lines)
    : m_bytes(std::move(lines))
{
    // forEachLine() relies on this: a last line without its line feed would leave it with a null
    // pointer.
    Q_ASSERT(m_bytes.isEmpty() || m_bytes.endsWith('\n'));
}

void LineBatch::append(QByteArrayView line)
{
    m_bytes.append(line);
    m_bytes.append('\n');
}

void LineBatch::appendLines(QByteArrayView lines)
{
    Q_ASSERT(lines.isEmpty() || lines.back() == '\n');
    m_bytes.append(lines);
}

QString LineBatch::decoded(QByteArrayView line)
{
    // Stateless, so a broken end of one line never spills into the next.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(line);
}

std::function<void(const LineBatch&)> LineBatch::perLine(LineCallback onLine)
{
    return [onLine = std::move(onLine)](const LineBatch& batch) {
        // Empty lines are handed on too: "a\n\nb\n" gives three calls.
        batch.forEachLine([&onLine](QByteArrayView line) { onLine(decoded(line)); });
    };
}
