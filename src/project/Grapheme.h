#pragma once

#include <QStringView>

// User-perceived characters: Unicode's extended grapheme clusters.
namespace Grapheme {

// The first cluster of `text`: a base letter with its marks, an emoji sequence, a pair of regional indicators.
// Empty only when `text` is.
QStringView firstCluster(QStringView text);

} // namespace Grapheme
