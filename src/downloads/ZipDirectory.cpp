#include "downloads/ZipDirectory.h"

#include "downloads/FileSystem.h"

#include <QFile>

#include <algorithm>
#include <functional>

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

// One record of the central directory: its fixed part, its name and its extra field.
struct Record
{
    QByteArrayView header;
    QByteArrayView name;
    QByteArrayView extra;
};

// Calls `visit` with each record of the archive's central directory, in order; false when the directory cannot be
// read or a record is cut or damaged, or when `visit` says so.
bool forEachRecord(const QString& archive, const std::function<bool(const Record&)>& visit)
{
    QFile file;
    if (FileSystem::openRegular(file, archive, QIODevice::ReadOnly))
        return false;
    const std::optional<Directory> directory = directoryOf(file);
    if (!directory)
        return false;
    const QByteArray entries = readAt(file, directory->offset, directory->size);
    if (quint64(entries.size()) != directory->size)
        return false;
    for (qsizetype at = 0; at < entries.size();) {
        if (at + entryHeaderSize > entries.size() || entries.sliced(at, 4) != entrySignature)
            return false;
        const auto nameLength = static_cast<qsizetype>(little(entries, at + 28, 2));
        const auto extraLength = static_cast<qsizetype>(little(entries, at + 30, 2));
        const auto commentLength = static_cast<qsizetype>(little(entries, at + 32, 2));
        const qsizetype next = at + entryHeaderSize + nameLength + extraLength + commentLength;
        if (next > entries.size())
            return false;
        const QByteArrayView all(entries);
        if (!visit({ all.sliced(at, entryHeaderSize), all.sliced(at + entryHeaderSize, nameLength),
                     all.sliced(at + entryHeaderSize + nameLength, extraLength) }))
            return false;
        at = next;
    }
    return true;
}

// Made on a Unix system, whose file type and mode fill the upper half of the external attributes.
std::optional<quint32> unixModeOf(QByteArrayView header)
{
    constexpr quint64 unixHost = 3;
    if (little(header, 4, 2) >> 8 != unixHost)
        return std::nullopt;
    return quint32(little(header, 38, 4) >> 16);
}

bool holdsFile(const Record& record)
{
    constexpr quint32 typeBits = 0170000;
    constexpr quint32 regularFile = 0100000;
    if (record.name.endsWith('/'))
        return false;
    const std::optional<quint32> mode = unixModeOf(record.header);
    // Without a type, as some tools write them, an entry whose name does not end in a slash is a file.
    return !mode || (*mode & typeBits) == 0 || (*mode & typeBits) == regularFile;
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
    quint64 total = 0;
    const bool read = forEachRecord(archive, [&total](const Record& record) {
        const std::optional<quint64> size = sizeOf(record.header, record.extra);
        if (!size)
            return false;
        total = std::min(total + onDisk(*size), largestClaim);
        return true;
    });
    return read ? std::optional(qint64(total)) : std::nullopt;
}

std::optional<QList<Entry>> entries(const QString& archive)
{
    QList<Entry> listed;
    const bool read = forEachRecord(archive, [&listed](const Record& record) {
        const std::optional<quint64> size = sizeOf(record.header, record.extra);
        if (!size)
            return false;
        // Names without the UTF-8 flag are read as UTF-8 too, as the archive tool reads them under C.UTF-8.
        listed.append({ QString::fromUtf8(record.name), qint64(std::min(*size, largestClaim)),
                        quint32(little(record.header, 16, 4)), holdsFile(record) });
        return true;
    });
    return read ? std::optional(listed) : std::nullopt;
}

} // namespace ZipDirectory
