#include "processes/LineLimit.h"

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
    qsizetype kept = maxLength - mark.toUtf8().size();
    // A character has at most four bytes: back off over at most three continuation bytes.
    for (int step = 0; step < 3 && kept > 0 && continuesACharacter(line.at(kept)); ++step)
        --kept;
    return line.first(kept);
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
