#pragma once

#include <QString>
#include <QtGlobal>

namespace ByteCount {

// A byte count as file sizes are shown to users, in decimal units (1 kB is 1000 bytes).
QString format(qint64 bytes);

} // namespace ByteCount
