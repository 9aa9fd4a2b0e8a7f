#include "project/Grapheme.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unicode/ubrk.h>

namespace {

struct BreakIteratorCloser
{
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

using OwnedBreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

OwnedBreakIterator openCharacterBreaks()
{
    constexpr const char* rootLocale = "";
    UErrorCode status = U_ZERO_ERROR;
    OwnedBreakIterator iterator(ubrk_open(UBRK_CHARACTER, rootLocale, nullptr, 0, &status));
    return U_SUCCESS(status) ? std::move(iterator) : nullptr;
}

// Opening an iterator loads its rules, which costs far more than finding one break, so each thread keeps one
// (an iterator holds the text it is set to, so it cannot be shared). Null when ICU could not open it.
UBreakIterator* characterBreaks()
{
    thread_local const OwnedBreakIterator iterator = openCharacterBreaks();
    return iterator.get();
}

// Without ICU, a code point is the nearest thing to a character.
qsizetype firstCodePointLength(QStringView text)
{
    return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

// The end of the first cluster, or nothing when ICU fails.
std::optional<qsizetype> firstBreak(UBreakIterator* breaks, QStringView text)
{
    // ICU counts in 32 bits; a cluster that long is cut, which no reader would notice.
    const auto length = int32_t(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max()));
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(breaks, text.utf16(), length, &status);
    const int32_t end = U_SUCCESS(status) ? ubrk_following(breaks, 0) : UBRK_DONE;
    return end == UBRK_DONE ? std::nullopt : std::optional<qsizetype>(end);
}

} // namespace

namespace Grapheme {

QStringView firstCluster(QStringView text)
{
    if (text.isEmpty())
        return text;
    UBreakIterator* breaks = characterBreaks();
    const std::optional<qsizetype> end = breaks ? firstBreak(breaks, text) : std::nullopt;
    return text.first(end.value_or(firstCodePointLength(text)));
}

} // namespace Grapheme
