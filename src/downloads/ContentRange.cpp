/*
 * Parses a Content-Range value from left to right. Each helper takes its piece off the front of a
 * shared view and reports failure, so the first mismatch ends the parse with nothing. No text is
 * copied, as the view only narrows over the caller's bytes.
 */
#include "downloads/ContentRange.h"

#include <limits>

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of `text`, which it drops; nothing for no digits or a number past qint64.
std::optional<qint64> takeNumber(QByteArrayView& text)
{
    qsizetype digits = 0;
    qint64 value = 0;
    for (; digits < text.size() && isDigit(text[digits]); ++digits) {
        const int digit = text[digits] - '0';
        // Tested before multiplying, since signed overflow is undefined. The largest value ends in
        // 7: after 922337203685477580 a digit 7 still passes, while an 8 lowers the bound to
        // 922337203685477579 and is refused.
        if (value > (largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (digits == 0)
        return std::nullopt;
    text = text.sliced(digits);
    return value;
}

bool takeText(QByteArrayView& text, QByteArrayView expected)
{
    if (!text.startsWith(expected))
        return false;
    text = text.sliced(expected.size());
    return true;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

} // namespace

std::optional<ContentRange> ContentRange::parse(QByteArrayView header)
{
    QByteArrayView text = trimmed(header);
    if (!takeText(text, "bytes "))
        return std::nullopt;
    const std::optional<qint64> first = takeNumber(text);
    if (!first || !takeText(text, "-"))
        return std::nullopt;
    const std::optional<qint64> last = takeNumber(text);
    // The length, last - first + 1, must be representable too.
    if (!last || *last < *first || (*first == 0 && *last == largest) || !takeText(text, "/"))
        return std::nullopt;
    if (text == "*")
        return ContentRange { *first, *last, std::nullopt };
    const std::optional<qint64> total = takeNumber(text);
    // Positions count from zero, so a total of 100 allows a last byte of 99 at most; text left
    // after the total also voids the range.
    if (!total || !text.isEmpty() || *last >= *total)
        return std::nullopt;
    return ContentRange { *first, *last, *total };
}
