/*
 * Picks between two translated wordings by operating system: macOS has its own and other systems
 * share the second, with the translation context written out because free functions have no tr()
 * of their own.
 */
#include "ui/PlatformTexts.h"

#include <QCoreApplication>

namespace PlatformTexts {

QString threeDHint(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS
        ? QCoreApplication::translate("PlatformTexts",
                                      "This is a 3D game: it runs best on a fast Mac (Apple silicon recommended).")
        : QCoreApplication::translate(
            "PlatformTexts", "This is a 3D game: it runs best on a fast computer with a dedicated graphics card.");
}

QString revealLabel(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS
        ? QCoreApplication::translate("PlatformTexts", "Reveal in Finder")
        : QCoreApplication::translate("PlatformTexts", "Show in File Manager");
}

} // namespace PlatformTexts
