#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a zip archive's central directory tells before anything is unpacked.
namespace ZipDirectory {

// The bytes at the end of an archive that the end-of-central-directory record must be found in.
qint64 tailLength(qint64 fileSize);
// Whether `tail`, the end of an archive, ends with that record and its comment.
bool endsWithEndRecord(QByteArrayView tail);

// The disk space the entries take once unpacked: each entry's size rounded up to whole 4 KiB blocks, and at least one
// block for every entry, as a file system gives them; sizes beyond 4 GB come from the ZIP64 records. Nothing when
// the directory cannot be read. A claim beyond a petabyte counts as a petabyte.
std::optional<qint64> unpackedSize(const QString& archive);

// One entry as the central directory lists it.
struct Entry
{
    // As written in the archive: separated by "/", not checked in any way.
    QString name;
    qint64 size = 0;
    quint32 crc32 = 0;
    // Not a folder's entry nor a link's.
    bool isFile = true;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Every entry of the central directory, in its order; sizes beyond 4 GB from the ZIP64 extra fields, and a claim
// beyond a petabyte as a petabyte. Nothing when the directory cannot be read.
std::optional<QList<Entry>> entries(const QString& archive);

} // namespace ZipDirectory
