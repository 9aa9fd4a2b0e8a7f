#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace RegularFile {

// The whole content of a regular file (a link counts as its target), or nothing. A FIFO or device in the
// file's place would block or never end, so nothing but a regular file is opened.
std::optional<QByteArray> read(const QString& path);

} // namespace RegularFile
