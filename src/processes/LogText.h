#pragma once

#include "processes/LineBatch.h"

#include <QByteArray>
#include <QString>

// How a line looks in the log: without the terminal's colour and cursor sequences (the escape character, "[",
// digits and semicolons, then a letter), without line-break characters at either end, and cut to LineLimit.
// Nothing else is removed: spaces and tabs stay, and so does any other escape sequence.
namespace LogText {

QString cleaned(const QString& text);

struct Lines
{
    // UTF-8, each line followed by a line feed.
    QByteArray bytes;
    qsizetype count = 0;
};

// The cleaned form of every line of `batch`; a line that cleans to nothing is left out. Decoded, each line is what
// `cleaned` makes of the batch's decoded line. A batch with nothing to clean is handed back without a copy.
Lines cleaned(const LineBatch& batch);

} // namespace LogText
