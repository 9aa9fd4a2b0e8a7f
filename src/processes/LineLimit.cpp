#include "processes/LineLimit.h"

#include "processes/LineBatch.h"

#include <algorithm>

namespace LineLimit {

namespace {

bool continuesACharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

QByteArrayView keptBytes(QByteArrayView line)
{
    // The mark takes four bytes in UTF-8 and two code units once decoded, so the decoded line always fits.
    qsizetype kept = maxLength - markBytes.size();
    // A character has at most four bytes: back off over at most three continuation bytes.
    for (int step = 0; step < 3 && kept > 0 && continuesACharacter(line.at(kept)); ++step)
        --kept;
    return line.first(kept);
}

QByteArray cut(QByteArrayView line)
{
    const QByteArrayView kept = keptBytes(line);
    // An ill-formed end would otherwise run into the mark's bytes when decoded.
    if (!kept.isValidUtf8())
        return (LineBatch::decoded(kept) + mark).toUtf8();
    return kept.toByteArray() + markBytes;
}

bool holdsALongerLine(QByteArrayView lines)
{
    // Only a stretch of more than the limit without a line feed holds a longer line, so the search jumps a whole
    // limit at a time, to the last line feed within it.
    for (qsizetype from = 0; lines.size() - from > maxLength;) {
        const QByteArrayView stretch = lines.sliced(from, maxLength + 1);
        const auto feed = std::find(stretch.rbegin(), stretch.rend(), '\n');
        if (feed == stretch.rend())
            return true;
        from += stretch.rend() - feed;
    }
    return false;
}

QString bounded(const QString& line)
{
    if (line.size() <= maxLength)
        return line;
    qsizetype kept = maxLength - mark.size();
    if (line.at(kept - 1).isHighSurrogate())
        --kept;
    return line.first(kept) + mark;
}

} // namespace LineLimit
