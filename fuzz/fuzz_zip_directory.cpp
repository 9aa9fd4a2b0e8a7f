#include "downloads/ZipDirectory.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void write(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

} // namespace

// The input is the archive. A size is only ever read from a directory that a closing record points to, and it is a
// whole number of blocks no larger than the largest claim counted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    const QString archive = dir.filePath("archive.zip");
    write(archive, data, size);
    const std::optional<qint64> unpacked = ZipDirectory::unpackedSize(archive);
    if (!unpacked)
        return 0;
    const qint64 tail = ZipDirectory::tailLength(qint64(size));
    const QByteArrayView end(reinterpret_cast<const char*>(data) + (qint64(size) - tail), tail);
    if (!ZipDirectory::endsWithEndRecord(end) || *unpacked < 0 || *unpacked % 4096 != 0 || *unpacked > (1LL << 50))
        std::abort();
    return 0;
}
