/*
 * Holds the out-of-line destructor of an interface that subclasses implement.
 */
#include "downloads/DownloadFollower.h"

DownloadFollower::~DownloadFollower() = default;
