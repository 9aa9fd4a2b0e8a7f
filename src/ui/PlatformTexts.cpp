#include "ui/PlatformTexts.h"

namespace PlatformTexts {

QString threeDHint(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS
        ? QStringLiteral("This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).")
        : QStringLiteral("This is a 3D game: it runs best on a fast computer with a dedicated graphics card.");
}

QString revealLabel(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS ? QStringLiteral("Reveal in Finder")
                                                  : QStringLiteral("Show in File Manager");
}

} // namespace PlatformTexts
