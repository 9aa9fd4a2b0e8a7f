#include "downloads/ZipDirectory.h"

#include "downloads/FileSystem.h"

#include <QFile>

#include <algorithm>

namespace ZipDirectory {

namespace {

constexpr QByteArrayView endRecordSignature("PK\x05\x06", 4);
constexpr QByteArrayView zip64LocatorSignature("PK\x06\x07", 4);
constexpr QByteArrayView zip64EndRecordSignature("PK\x06\x06", 4);
constexpr QByteArrayView entrySignature("PK\x01\x02", 4);
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype zip64LocatorSize = 20;
constexpr qsizetype zip64EndRecordSize = 56;
constexpr qsizetype entryHeaderSize = 46;
constexpr qsizetype longestComment = 0xFFFF;
constexpr quint16 zip64ExtraId = 0x0001;
// A size or offset too large for its field, given in ZIP64 records instead.
constexpr quint32 inZip64 = 0xFFFFFFFF;
// Far beyond the directory of any archive this launcher fetches; a larger claim is a damaged file.
constexpr qint64 largestDirectory = 256LL * 1024 * 1024;
// A petabyte: no disk has room for more, and sums stay far from overflowing.
constexpr quint64 largestClaim = 1ULL << 50;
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
    quint64 offset = 0;
    quint64 size = 0;
};

// Nothing unless all `length` bytes are in the file: a read allocates what it is asked for before it reads.
QByteArray readAt(QFile& file, quint64 offset, quint64 length)
{
    const quint64 size = quint64(file.size());
    if (offset > size || length > size - offset || length > quint64(largestDirectory) || !file.seek(qint64(offset)))
        return {};
    return file.read(qint64(length));
}

// The ZIP64 end record that the locator right before the classic end record points to.
std::optional<Directory> zip64DirectoryOf(QFile& file, qint64 endRecordOffset)
{
    if (endRecordOffset < zip64LocatorSize)
        return std::nullopt;
    const QByteArray locator = readAt(file, quint64(endRecordOffset - zip64LocatorSize), zip64LocatorSize);
    if (locator.size() != zip64LocatorSize || !locator.startsWith(zip64LocatorSignature))
        return std::nullopt;
    const QByteArray record = readAt(file, little(locator, 8, 8), zip64EndRecordSize);
    if (record.size() != zip64EndRecordSize || !record.startsWith(zip64EndRecordSignature))
        return std::nullopt;
    return Directory { little(record, 48, 8), little(record, 40, 8) };
}

std::optional<Directory> directoryOf(QFile& file)
{
    const qint64 tailStart = file.size() - tailLength(file.size());
    const QByteArray tail = readAt(file, quint64(tailStart), quint64(file.size() - tailStart));
    const std::optional<qsizetype> at = endRecordAt(tail);
    if (!at)
        return std::nullopt;
    const Directory classic { little(tail, *at + 16, 4), little(tail, *at + 12, 4) };
    if (classic.size == inZip64 || classic.offset == inZip64)
        return zip64DirectoryOf(file, tailStart + *at);
    return classic;
}

// The entry's unpacked size, from the ZIP64 extra field when its own field is full.
std::optional<quint64> sizeOf(QByteArrayView entry, QByteArrayView extra)
{
    const quint64 size = little(entry, 24, 4);
    if (size != inZip64)
        return size;
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const auto length = static_cast<qsizetype>(little(extra, at + 2, 2));
        // The unpacked size comes first in the ZIP64 field.
        if (little(extra, at, 2) == zip64ExtraId && length >= 8 && at + 4 + length <= extra.size())
            return little(extra, at + 4, 8);
        at += 4 + length;
    }
    return std::nullopt;
}

quint64 onDisk(quint64 size)
{
    return std::max<quint64>(block, (std::min(size, largestClaim) + block - 1) / block * block);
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
    QFile file;
    if (FileSystem::openRegular(file, archive, QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> directory = directoryOf(file);
    if (!directory)
        return std::nullopt;
    const QByteArray entries = readAt(file, directory->offset, directory->size);
    if (quint64(entries.size()) != directory->size)
        return std::nullopt;
    quint64 total = 0;
    for (qsizetype at = 0; at < entries.size();) {
        if (at + entryHeaderSize > entries.size() || entries.sliced(at, 4) != entrySignature)
            return std::nullopt;
        const auto nameLength = static_cast<qsizetype>(little(entries, at + 28, 2));
        const auto extraLength = static_cast<qsizetype>(little(entries, at + 30, 2));
        const auto commentLength = static_cast<qsizetype>(little(entries, at + 32, 2));
        const qsizetype next = at + entryHeaderSize + nameLength + extraLength + commentLength;
        if (next > entries.size())
            return std::nullopt;
        const std::optional<quint64> size = sizeOf(entries.sliced(at, entryHeaderSize),
                                                   entries.sliced(at + entryHeaderSize + nameLength, extraLength));
        if (!size)
            return std::nullopt;
        total = std::min(total + onDisk(*size), largestClaim);
        at = next;
    }
    return qint64(total);
}

} // namespace ZipDirectory
