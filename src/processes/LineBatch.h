#pragma once

#include "base/Callbacks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <functional>

// The complete lines of one read of a program's output, as the program wrote them (UTF-8, neither checked nor
// cleaned), each followed by a line feed; a line longer than LineLimit is already cut and ends with the mark.
// Handing on a batch shares its bytes rather than copying them.
class LineBatch
{
public:
    LineBatch() = default;
    // `lines` is empty or ends with a line feed.
    explicit LineBatch(QByteArray lines);

    // A line without its line feed.
    void append(QByteArrayView line);
    // Whole lines, each followed by a line feed.
    void appendLines(QByteArrayView lines);
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    const QByteArray& bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    // Calls `visit` with each line, without its line feed, in order.
    template<class Visit> void forEachLine(Visit&& visit) const
    {
        const char* cursor = m_bytes.constData();
        const char* const end = cursor + m_bytes.size();
        while (cursor < end) {
            const auto* feed = static_cast<const char*>(std::memchr(cursor, '\n', size_t(end - cursor)));
            visit(QByteArrayView(cursor, feed));
            cursor = feed + 1;
        }
    }

    // A line's text: each ill-formed sequence becomes U+FFFD, a byte-order mark is a character.
    static QString decoded(QByteArrayView line);
    // Hands every line of each batch to `onLine`, decoded, one call per line.
    static std::function<void(const LineBatch&)> perLine(LineCallback onLine);

private:
    QByteArray m_bytes;
};

using LineBatchCallback = std::function<void(const LineBatch& lines)>;
