#include "downloads/ZipDirectory.h"

#include <QFile>

namespace ZipDirectory {

namespace {

constexpr QByteArrayView endRecordSignature("PK\x05\x06", 4);
constexpr QByteArrayView zip64LocatorSignature("PK\x06\x07", 4);
constexpr QByteArrayView zip64EndSignature("PK\x06\x06", 4);
constexpr QByteArrayView entrySignature("PK\x01\x02", 4);
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype zip64LocatorSize = 20;
constexpr qsizetype zip64EndSize = 56;
constexpr qsizetype entryHeaderSize = 46;
constexpr qsizetype longestComment = 0xFFFF;
constexpr quint16 zip64ExtraId = 0x0001;
constexpr quint32 inZip64 = 0xFFFFFFFF;
// Far beyond the directory of any archive this launcher fetches; a larger claim is a damaged file.
constexpr qint64 largestDirectory = 256LL * 1024 * 1024;
constexpr quint64 largestEntry = 1ULL << 50;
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

// A ZIP64 archive keeps the directory's place in a record of its own, which a locator before the end record names.
std::optional<Directory> zip64Directory(QFile& file, qint64 endRecordOffset)
{
    const QByteArray locator = readAt(file, endRecordOffset - zip64LocatorSize, zip64LocatorSize);
    if (locator.size() != zip64LocatorSize || !locator.startsWith(zip64LocatorSignature))
        return std::nullopt;
    const QByteArray end = readAt(file, static_cast<qint64>(little(locator, 8, 8)), zip64EndSize);
    if (end.size() != zip64EndSize || !end.startsWith(zip64EndSignature))
        return std::nullopt;
    return Directory { static_cast<qint64>(little(end, 48, 8)), static_cast<qint64>(little(end, 40, 8)) };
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
    if (size == inZip64 || offset == inZip64)
        return zip64Directory(file, tailStart + *at);
    return Directory { static_cast<qint64>(offset), static_cast<qint64>(size) };
}

// The uncompressed size in an entry's ZIP64 extra field, which comes first there when the header gives 0xFFFFFFFF.
std::optional<quint64> zip64Size(QByteArrayView extra)
{
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const auto length = static_cast<qsizetype>(little(extra, at + 2, 2));
        if (little(extra, at, 2) == zip64ExtraId && length >= 8 && at + 4 + length <= extra.size())
            return little(extra, at + 4, 8);
        at += 4 + length;
    }
    return std::nullopt;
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
        std::optional<quint64> size = little(entries, at + 24, 4);
        if (*size == inZip64)
            size = zip64Size(entries.sliced(at + entryHeaderSize + nameLength, extraLength));
        if (!size || *size > largestEntry)
            return std::nullopt;
        total += onDisk(*size);
        at = next;
    }
    return total;
}

} // namespace ZipDirectory
