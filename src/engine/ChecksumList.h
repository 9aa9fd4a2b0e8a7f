#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The official list of a release's archives and their SHA-512 digests, one "<digest>  <name>" line each.
namespace ChecksumList {

// The digest the list gives for `zipName` (the last of several), in lower case.
std::optional<QString> digestFor(const QByteArray& list, const QString& zipName);

} // namespace ChecksumList
