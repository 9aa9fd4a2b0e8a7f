#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The longest line kept from a program's output or in the log, its mark included, so that no program can fill the
// launcher's memory with one line. A longer line keeps its beginning and ends with the mark.
namespace LineLimit {

constexpr qsizetype maxLength = 16 * 1024;
inline const QString mark = QStringLiteral(" …");
inline const QByteArray markBytes = mark.toUtf8();

// The UTF-8 beginning of an over-long line that is kept: room is left for the mark, and no character is split.
QByteArrayView keptBytes(QByteArrayView line);
// An over-long line as kept, in UTF-8: its beginning and the mark. Decoded, it is the decoded beginning and the mark.
QByteArray cut(QByteArrayView line);
// Whether one of `lines`, each followed by a line feed, is longer than the limit.
bool holdsALongerLine(QByteArrayView lines);
// The line itself when it is short enough, else its beginning with the mark (in UTF-16 code units).
QString bounded(const QString& line);

} // namespace LineLimit
