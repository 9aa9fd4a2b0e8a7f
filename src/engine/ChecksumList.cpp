/*
 * Splits the list into lines and each line into fields, and picks the digest whose second field is
 * exactly the archive's name.
 */
#include "engine/ChecksumList.h"

#include "project/LineBreak.h"

#include <QRegularExpression>
#include <QStringList>

namespace ChecksumList {

namespace {

// Every line-break character ends a line.
QStringList lines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isLineBreak(text[at])) {
            result.append(text.sliced(start, at - start));
            start = at + 1;
        }
    }
    result.append(text.sliced(start));
    return result;
}

} // namespace

std::optional<QString> digestFor(const QByteArray& list, const QString& zipName)
{
    // The asterisk separates too, so "AB12 *x.zip" and "AB12  x.zip" both give the fields "AB12"
    // and "x.zip".
    static const QRegularExpression separators(QStringLiteral("[ *]+"));
    std::optional<QString> digest;
    for (const QString& line : lines(QString::fromUtf8(list))) {
        const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
        // Blank or one-word lines have too few fields and are skipped.
        if (fields.size() >= 2 && fields[1] == zipName)
            digest = fields[0].toLower();
    }
    return digest;
}

} // namespace ChecksumList
