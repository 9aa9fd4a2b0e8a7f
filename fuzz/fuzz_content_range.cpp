#include "downloads/ContentRange.h"

#include <QByteArray>
#include <cstdlib>

namespace {

QByteArray written(const ContentRange& range)
{
    return "bytes " + QByteArray::number(range.first) + '-' + QByteArray::number(range.last) + '/'
        + (range.total ? QByteArray::number(*range.total) : QByteArray("*"));
}

bool sameRange(const ContentRange& a, const ContentRange& b)
{
    return a.first == b.first && a.last == b.last && a.total == b.total;
}

} // namespace

// Any header either is no range, or is an ordered range with a positive length that reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<ContentRange> range
        = ContentRange::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!range)
        return 0;
    if (range->first < 0 || range->length() <= 0 || (range->total && range->last >= *range->total))
        std::abort();
    const std::optional<ContentRange> again = ContentRange::parse(written(*range));
    if (!again || !sameRange(*again, *range))
        std::abort();
    return 0;
}
