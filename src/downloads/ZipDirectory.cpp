#include "downloads/ZipDirectory.h"

#include <QFile>

namespace ZipDirectory {

namespace {

constexpr QByteArrayView endRecordSignature("PK\x05\x06", 4);
constexpr QByteArrayView entrySignature("PK\x01\x02", 4);
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype entryHeaderSize = 46;
constexpr qsizetype longestComment = 0xFFFF;
// A size or offset too large for its field, given in ZIP64 records instead.
constexpr quint32 inZip64 = 0xFFFFFFFF;
// Far beyond the directory of any archive this launcher fetches; a larger claim is a damaged file.
constexpr qint64 largestDirectory = 256LL * 1024 * 1024;
constexpr qint64 block = 4096;

quint64 little(QByteArrayView bytes, qsizetype at, int length)
{
    quint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the end record starts within `tail`.
std::optional<qsizetype> endRecordAt(QByteArrayView tail)
{
    for (qsizetype at = tail.size() - endRecordSize; at >= 0; --at) {
        if (tail.sliced(at, endRecordSignature.size()) == endRecordSignature
            && at + endRecordSize + static_cast<qsizetype>(little(tail, at + 20, 2)) == tail.size())
            return at;
    }
    return std::nullopt;
}

struct Directory
{
    qint64 offset = 0;
    qint64 size = 0;
};

QByteArray readAt(QFile& file, qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || length > largestDirectory || !file.seek(offset))
        return {};
    return file.read(length);
}

std::optional<Directory> directoryOf(QFile& file)
{
    const qint64 tailStart = file.size() - tailLength(file.size());
    const QByteArray tail = readAt(file, tailStart, file.size() - tailStart);
    const std::optional<qsizetype> at = endRecordAt(tail);
    if (!at)
        return std::nullopt;
    const quint64 size = little(tail, *at + 12, 4);
    const quint64 offset = little(tail, *at + 16, 4);
    // Beyond 4 GB the directory's place is in ZIP64 records, which no archive this launcher fetches needs.
    if (size == inZip64 || offset == inZip64)
        return std::nullopt;
    return Directory { static_cast<qint64>(offset), static_cast<qint64>(size) };
}

qint64 onDisk(quint64 size)
{
    return std::max<qint64>(block, static_cast<qint64>((size + block - 1) / block * block));
}

} // namespace

qint64 tailLength(qint64 fileSize)
{
    return std::min<qint64>(fileSize, endRecordSize + longestComment);
}

bool endsWithEndRecord(QByteArrayView tail)
{
    return endRecordAt(tail).has_value();
}

std::optional<qint64> unpackedSize(const QString& archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> directory = directoryOf(file);
    if (!directory)
        return std::nullopt;
    const QByteArray entries = readAt(file, directory->offset, directory->size);
    if (entries.size() != directory->size)
        return std::nullopt;
    qint64 total = 0;
    for (qsizetype at = 0; at < entries.size();) {
        if (at + entryHeaderSize > entries.size() || entries.sliced(at, 4) != entrySignature)
            return std::nullopt;
        const auto nameLength = static_cast<qsizetype>(little(entries, at + 28, 2));
        const auto extraLength = static_cast<qsizetype>(little(entries, at + 30, 2));
        const auto commentLength = static_cast<qsizetype>(little(entries, at + 32, 2));
        const qsizetype next = at + entryHeaderSize + nameLength + extraLength + commentLength;
        if (next > entries.size())
            return std::nullopt;
        const quint64 size = little(entries, at + 24, 4);
        if (size == inZip64)
            return std::nullopt;
        total += onDisk(size);
        at = next;
    }
    return total;
}

} // namespace ZipDirectory
