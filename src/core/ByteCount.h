#pragma once

// ByteCount moved to the downloads layer, whose disk-space sentences need it; this stays until its remaining users
// include the new place.
#include "downloads/ByteCount.h"
