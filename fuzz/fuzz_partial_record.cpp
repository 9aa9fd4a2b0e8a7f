#include "downloads/PartialDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QUrl address("https://example.test/archive.zip");

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

bool isValidatorName(const QByteArray& name)
{
    return name == "ETag" || name == "Last-Modified";
}

} // namespace

// The input gives the partial's length and then the record. What a record yields must be a true beginning of the
// partial with a validator an If-Range can repeat; anything else leaves neither file behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    FuzzedDataProvider input(data, size);
    PartialDownload partial(address, dir.filePath("archive.zip"));
    const auto partialLength = input.ConsumeIntegralInRange<qsizetype>(0, 1 << 16);
    write(partial.path(), QByteArray(partialLength, 'p'));
    write(partial.recordPath(), QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()));

    const std::optional<PartialDownload::Earlier> earlier = partial.earlier();
    const bool leftNothing = !QFileInfo::exists(partial.path()) && !QFileInfo::exists(partial.recordPath());
    if (earlier ? earlier->bytes <= 0 || earlier->bytes > partialLength || !isValidatorName(earlier->validator.name)
                || earlier->validator.value.isEmpty()
                : !leftNothing)
        std::abort();
    return 0;
}
