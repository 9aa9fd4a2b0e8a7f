#pragma once

#include <QByteArrayView>
#include <QString>

// The longest line kept from a program's output or in the log, its mark included, so that no program can fill the
// launcher's memory with one line. A longer line keeps its beginning and ends with the mark.
namespace LineLimit {

constexpr qsizetype maxLength = 16 * 1024;
inline const QString mark = QStringLiteral(" …");

// The UTF-8 beginning of an over-long line that is kept: room is left for the mark, and no character is split.
QByteArrayView keptBytes(QByteArrayView line);
// The line itself when it is short enough, else its beginning with the mark (in UTF-16 code units).
QString bounded(const QString& line);

} // namespace LineLimit
