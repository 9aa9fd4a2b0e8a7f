#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The byte range a 206 answer says it carries: "bytes FIRST-LAST/TOTAL", TOTAL possibly "*". A server may send any
// text here, so every number is parsed with checked arithmetic and anything that is not a representable, ordered
// range is no range at all.
struct ContentRange
{
    qint64 first = 0;
    qint64 last = 0;
    // The whole file's length; nothing for "*".
    std::optional<qint64> total;

    // The bytes the range covers.
    qint64 length() const { return last - first + 1; }
    // Whether the range runs to the end of the file, as far as the header says.
    bool reachesTheEnd() const { return !total || last == *total - 1; }

    static std::optional<ContentRange> parse(QByteArrayView header);
};
