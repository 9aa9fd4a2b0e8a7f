/*
 * Works out the platform in current() and derives names, folders and texts from that value alone.
 * Only current() depends on the build and the machine; the other methods read the fields, so a
 * hand-made value gives either platform's answers.
 */
#include "base/HostPlatform.h"

#include <QCoreApplication>
#include <QSysInfo>

HostPlatform HostPlatform::current()
{
#if defined(Q_OS_MACOS)
    const Os os = Os::macOS;
#else
    // Every system other than macOS counts as this one.
    const Os os = Os::gnuLinux;
#endif
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Any name besides these two falls to x86_64, "i386" included.
    const Arch arch = (cpu == "arm64" || cpu == "arm") ? Arch::arm64 : Arch::x86_64;
    return { os, arch };
}

QString HostPlatform::archName() const
{
    return arch == Arch::arm64 ? QStringLiteral("arm64") : QStringLiteral("x86_64");
}

QString HostPlatform::defaultDataFolder() const
{
    return os == Os::macOS ? QStringLiteral("Library/Application Support") : QStringLiteral(".local/share");
}

QString HostPlatform::graphicsHint() const
{
    return os == Os::macOS
        ? QCoreApplication::translate(
            "HostPlatform", "The graphics system reported a problem. The game may need a faster Mac or a newer macOS.")
        : QCoreApplication::translate("HostPlatform",
                                      "The graphics system reported a problem. The game may need a faster graphics "
                                      "card or newer graphics drivers.");
}
