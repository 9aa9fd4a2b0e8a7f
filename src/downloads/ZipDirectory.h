#pragma once

#include <QByteArrayView>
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
// block for every entry, as a file system gives them. Nothing when the directory cannot be read or needs ZIP64
// records (an archive or an entry beyond 4 GB).
std::optional<qint64> unpackedSize(const QString& archive);

} // namespace ZipDirectory
