#include "processes/LogText.h"

#include "processes/LineLimit.h"
#include "project/LineBreak.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace LogText {

namespace {

constexpr char escape = '\x1b';

template<class Char> bool isLetter(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

template<class Char> bool isParameter(Char c)
{
    return (c >= Char('0') && c <= Char('9')) || c == Char(';');
}

// Where the control sequence that begins with the escape character at `at` ends; `at` itself when none begins there.
template<class Char> const Char* sequenceEnd(const Char* at, const Char* end)
{
    const Char* cursor = at + 1;
    if (cursor == end || *cursor != Char('['))
        return at;
    ++cursor;
    while (cursor != end && isParameter(*cursor))
        ++cursor;
    return cursor != end && isLetter(*cursor) ? cursor + 1 : at;
}

const char* findEscape(const char* from, const char* end)
{
    return static_cast<const char*>(std::memchr(from, escape, size_t(end - from)));
}

const char16_t* findEscape(const char16_t* from, const char16_t* end)
{
    const char16_t* found = std::find(from, end, char16_t(escape));
    return found == end ? nullptr : found;
}

// Hands `keep` the pieces of [begin, end) around its control sequences; `first` is its first escape character.
template<class Char, class Keep> void stripSequences(const Char* begin, const Char* end, const Char* first, Keep&& keep)
{
    const Char* cursor = begin;
    for (const Char* at = first; at; at = findEscape(cursor, end)) {
        const Char* after = sequenceEnd(at, end);
        // An escape character that begins no such sequence stays, and the search goes on right after it.
        keep(cursor, after == at ? at + 1 : at);
        cursor = after == at ? at + 1 : after;
    }
    keep(cursor, end);
}

QString withoutSequences(const QString& text)
{
    const char16_t* begin = QStringView(text).utf16();
    const char16_t* end = begin + text.size();
    const char16_t* first = findEscape(begin, end);
    // Most lines hold no escape character.
    if (!first)
        return text;
    QString kept;
    kept.reserve(text.size());
    stripSequences(begin, end, first, [&kept](const char16_t* from, const char16_t* to) {
        kept.append(reinterpret_cast<const QChar*>(from), to - from);
    });
    return kept;
}

QString trimmedOfNewlines(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLineBreak(text.at(begin)))
        ++begin;
    while (end > begin && isLineBreak(text.at(end - 1)))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.sliced(begin, end - begin);
}

// The UTF-8 forms of the line-break characters: LF to CR, NEL (C2 85), U+2028 and U+2029 (E2 80 A8, E2 80 A9).
qsizetype leadingBreak(QByteArrayView text)
{
    const auto at = [&text](qsizetype index) { return static_cast<unsigned char>(text.at(index)); };
    if (text.isEmpty())
        return 0;
    if (at(0) >= 0x0A && at(0) <= 0x0D)
        return 1;
    if (at(0) == 0xC2 && text.size() >= 2 && at(1) == 0x85)
        return 2;
    if (at(0) == 0xE2 && text.size() >= 3 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9))
        return 3;
    return 0;
}

qsizetype trailingBreak(QByteArrayView text)
{
    const qsizetype size = text.size();
    const auto fromEnd = [&text, size](qsizetype back) { return static_cast<unsigned char>(text.at(size - back)); };
    if (size == 0)
        return 0;
    if (fromEnd(1) >= 0x0A && fromEnd(1) <= 0x0D)
        return 1;
    if (fromEnd(1) == 0x85 && size >= 2 && fromEnd(2) == 0xC2)
        return 2;
    if ((fromEnd(1) == 0xA8 || fromEnd(1) == 0xA9) && size >= 3 && fromEnd(2) == 0x80 && fromEnd(3) == 0xE2)
        return 3;
    return 0;
}

// Well-formed and short enough: its bytes can be cleaned as they are, since every byte that cleaning looks at is
// ASCII, which in UTF-8 is never part of another character.
bool cleanableAsBytes(QByteArrayView line)
{
    return line.size() <= LineLimit::maxLength && line.isValidUtf8();
}

// Nothing to clean, whether the line is well-formed or not: its bytes hold no escape character, and the bytes of a
// line-break character at either end would be that character however the rest decodes.
bool keptAsItIs(QByteArrayView line)
{
    if (line.isEmpty() || line.size() > LineLimit::maxLength)
        return false;
    const auto first = static_cast<unsigned char>(line.front());
    const auto last = static_cast<unsigned char>(line.back());
    // Most lines begin and end with a byte that no line break begins or ends with.
    const bool mayBegin = (first >= 0x0A && first <= 0x0D) || first == 0xC2 || first == 0xE2;
    const bool mayEnd = (last >= 0x0A && last <= 0x0D) || last == 0x85 || last == 0xA8 || last == 0xA9;
    return !(mayBegin && leadingBreak(line) > 0) && !(mayEnd && trailingBreak(line) > 0);
}

// The cleaned lines of a batch, written into room the size of the batch: cleaning its bytes only ever removes some.
class Output
{
public:
    explicit Output(qsizetype room)
        : m_bytes(room, Qt::Uninitialized)
    { }

    qsizetype size() const { return m_size; }
    QByteArrayView from(qsizetype start) const { return QByteArrayView(m_bytes.constData() + start, m_size - start); }
    void put(const char* from, const char* to)
    {
        const qsizetype length = to - from;
        // Only a line cleaned as text can need more room, since its ill-formed bytes become U+FFFD.
        if (m_size + length > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_size + length));
        std::memcpy(m_bytes.data() + m_size, from, size_t(length));
        m_size += length;
    }
    void put(QByteArrayView bytes) { put(bytes.begin(), bytes.end()); }
    void chop(qsizetype length) { m_size -= length; }
    void removeAt(qsizetype start, qsizetype length)
    {
        std::memmove(m_bytes.data() + start, m_bytes.data() + start + length, size_t(m_size - start - length));
        m_size -= length;
    }
    QByteArray take() &&
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// Adds the cleaned line and its line feed; false when it cleans to nothing.
bool putCleanedBytes(QByteArrayView line, const char* firstEscape, Output& out)
{
    const qsizetype start = out.size();
    if (firstEscape)
        stripSequences(line.begin(), line.end(), firstEscape,
                       [&out](const char* from, const char* to) { out.put(from, to); });
    else
        out.put(line);
    while (const qsizetype length = trailingBreak(out.from(start)))
        out.chop(length);
    qsizetype leading = 0;
    while (const qsizetype length = leadingBreak(out.from(start + leading)))
        leading += length;
    if (leading > 0)
        out.removeAt(start, leading);
    if (out.size() == start)
        return false;
    out.put(QByteArrayView("\n", 1));
    return true;
}

// The route for a line that is ill-formed or too long: as text, exactly as `cleaned` does it.
bool putCleanedText(QByteArrayView line, Output& out)
{
    const QString text = cleaned(LineBatch::decoded(line));
    if (text.isEmpty())
        return false;
    out.put(text.toUtf8());
    out.put(QByteArrayView("\n", 1));
    return true;
}

} // namespace

QString cleaned(const QString& text)
{
    return LineLimit::bounded(trimmedOfNewlines(withoutSequences(text)));
}

Lines cleaned(const LineBatch& batch)
{
    const QByteArray& bytes = batch.bytes();
    const char* const end = bytes.constData() + bytes.size();
    Lines lines;
    // Made once a line changes; the unchanged lines before it are then copied in one piece.
    std::optional<Output> out;
    const char* unchangedFrom = bytes.constData();
    const char* nextEscape = findEscape(bytes.constData(), end);
    for (const char* cursor = bytes.constData(); cursor < end;) {
        const auto* feed = static_cast<const char*>(std::memchr(cursor, '\n', size_t(end - cursor)));
        const QByteArrayView line(cursor, feed);
        const char* firstEscape = nextEscape && nextEscape < feed ? nextEscape : nullptr;
        if (!firstEscape && keptAsItIs(line)) {
            ++lines.count;
        } else {
            if (!out)
                out.emplace(bytes.size());
            out->put(unchangedFrom, cursor);
            if (cleanableAsBytes(line) ? putCleanedBytes(line, firstEscape, *out) : putCleanedText(line, *out))
                ++lines.count;
            unchangedFrom = feed + 1;
            if (firstEscape)
                nextEscape = findEscape(feed + 1, end);
        }
        cursor = feed + 1;
    }
    if (!out) {
        lines.bytes = bytes;
        return lines;
    }
    out->put(unchangedFrom, end);
    lines.bytes = std::move(*out).take();
    return lines;
}

} // namespace LogText
