#include "engine/ChecksumList.h"
#include "project/LineBreak.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// A name that a list line can give at all: one field, on one line.
bool isListable(const QString& name)
{
    return !name.isEmpty()
        && std::none_of(name.begin(), name.end(), [](QChar c) { return isLineBreak(c) || c == u' ' || c == u'*'; });
}

} // namespace

// The input gives the archive's name and then the list. A digest found is one lower-case field; and a line added at
// the end of any list names the digest, since the last line for a name wins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString name = QString::fromStdString(input.ConsumeRandomLengthString(256));
    const QByteArray list = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    const std::optional<QString> digest = ChecksumList::digestFor(list, name);
    if (digest && (digest->isEmpty() || *digest != digest->toLower() || digest->contains(u' ')))
        std::abort();
    if (isListable(name) && ChecksumList::digestFor(list + "\nabc123  " + name.toUtf8() + '\n', name) != "abc123")
        std::abort();
    return 0;
}
