#pragma once

#include "core/InstalledPart.h"
#include "engine/EngineSpec.h"
#include "project/ProjectInfo.h"

#include <QList>

#include <atomic>
#include <optional>

// Compares the installed files with the manifests of what was unpacked (InstallManifest). Only the files a manifest
// lists are looked at: what the game or its import wrote is not, and a part without a manifest (installed before
// manifests were kept) has nothing to compare. A listed path is followed only inside its part's folder, never through
// a link: a file that is a link, or lies behind one, counts as damaged.
namespace InstallChecker {

// The game in "Game" and the add-ons `onDisk`, its own description, declares; present or not.
QList<InstalledPart> gameParts(const ProjectInfo& onDisk);
InstalledPart enginePart(const EngineSpec& spec);
// What Play uses, as far as it is installed: the game found on disk, its add-ons, and the engine build the game's
// description needs.
QList<InstalledPart> partsInUse(const ProjectInfo& cached);
// Whether any of `parts` has a manifest.
bool anyManifest(const QList<InstalledPart>& parts);

struct Finding
{
    // The files the manifests list.
    qint64 files = 0;
    qint64 damagedFiles = 0;
    // The parts with at least one damaged file, in the order given.
    QList<InstalledPart> damaged;
};

// A listed file that is missing or has another size damages its part. Reads no file's content: fast enough before
// every Play.
Finding bySize(const QList<InstalledPart>& parts);

// What a check on another thread shares with the thread that follows it.
struct Progress
{
    std::atomic<qint64> bytesChecked { 0 };
    // Known once the manifests are read.
    std::atomic<qint64> bytesListed { 0 };
    std::atomic<bool> stop { false };
};

// Compares each listed file's CRC-32 as well, which finds a changed byte too. Runs on any thread; nothing once
// `progress.stop` is set, which it notices between two reads.
std::optional<Finding> byContent(const QList<InstalledPart>& parts, Progress& progress);

} // namespace InstallChecker
