#pragma once

#include <QString>

// The operating system and processor the launcher runs on. Every platform difference is a function of this value,
// so the macOS forms can be tested on Linux too.
struct HostPlatform
{
    enum class Os { macOS, gnuLinux };
    enum class Arch { x86_64, arm64 };

    Os os = Os::gnuLinux;
    Arch arch = Arch::x86_64;

    static HostPlatform current();

    QString archName() const;
    // Relative to the home folder, where per-user application data lives when the platform reports no folder.
    QString defaultDataFolder() const;

    // The texts that name the platform's own things.
    QString graphicsHint() const;

    friend bool operator==(const HostPlatform&, const HostPlatform&) = default;
};
