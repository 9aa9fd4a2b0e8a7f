/*
 * Formats byte counts with one decimal in the default locale, which Translations::install sets.
 */
#include "base/ByteCount.h"

#include <QLocale>

namespace ByteCount {

QString format(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace ByteCount
