#pragma once

#include "base/HostPlatform.h"

#include <QString>

// The texts of the window that name the platform's own things.
namespace PlatformTexts {

QString threeDHint(const HostPlatform& platform = HostPlatform::current());
// The button that shows the launcher's files in the platform's file browser.
QString revealLabel(const HostPlatform& platform = HostPlatform::current());

} // namespace PlatformTexts
