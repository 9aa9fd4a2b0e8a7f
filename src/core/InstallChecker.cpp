/*
 * Works out which installed folders matter and compares them with their manifests. Both checks
 * first pair each part with its manifest, dropping parts that have none, and add their tallies
 * through one helper. The size check asks only for file sizes; the content check also reads the
 * bytes, reports progress through shared atomics and can be stopped. An empty optional from the
 * content check means stopped, not intact.
 */
#include "core/InstallChecker.h"

#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "core/DiskState.h"
#include "downloads/AddonPath.h"
#include "downloads/Crc32.h"
#include "downloads/InsideFolder.h"
#include "downloads/InstallManifest.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

#include <QFile>

namespace InstallChecker {

namespace {

// Also bounds how much is read before the stop flag is looked at again.
constexpr qint64 readSize = 1024 * 1024;

struct Listed
{
    InstalledPart part;
    InstallManifest manifest;
};

QList<Listed> listed(const QList<InstalledPart>& parts)
{
    QList<Listed> found;
    for (const InstalledPart& part : parts) {
        if (std::optional<InstallManifest> manifest = InstallManifest::of(part.folder))
            found.append({ part, std::move(*manifest) });
    }
    return found;
}

void count(Finding& finding, const InstalledPart& part, qint64 files, qint64 damaged)
{
    finding.files += files;
    finding.damagedFiles += damaged;
    // Added once per part however many of its files are damaged, which keeps the order of the
    // parts given.
    if (damaged > 0)
        finding.damaged.append(part);
}

// Whether the file holds what the manifest says; false as soon as it is seen not to. Nothing once stopped.
std::optional<bool> holdsListedContent(InsideFolder& folder, const ManifestEntry& entry, Progress& progress)
{
    if (progress.stop)
        return std::nullopt;
    QFile file;
    // A wrong size settles the matter before any content is read.
    if (folder.open(file, entry.path) || file.size() != entry.size)
        return false;
    Crc32 crc;
    QByteArray chunk(readSize, Qt::Uninitialized);
    for (qint64 left = entry.size; left > 0;) {
        // Never asks for more than is left: a file of 2.5 MiB is read as 1, 1 and 0.5 MiB.
        const qint64 read = file.read(chunk.data(), std::min(left, readSize));
        // The data ended early or could not be read although the size had matched, so the file
        // counts as damaged.
        if (read <= 0)
            return false;
        crc.add(QByteArrayView(chunk.constData(), read));
        progress.bytesChecked += read;
        left -= read;
        if (progress.stop)
            return std::nullopt;
    }
    // An empty file skips the loop, and the checksum of no data is compared.
    return crc.value() == entry.crc32;
}

} // namespace

QList<InstalledPart> gameParts(const ProjectInfo& onDisk)
{
    QList<InstalledPart> parts { { InstalledPart::Kind::game, LauncherFolder::game(), {} } };
    for (const Submodule& submodule : onDisk.submodules) {
        // A declared path for which confined() gives no target is left out, so it is neither
        // checked nor reported.
        if (const std::optional<QString> target = AddonPath::confined(onDisk.repoRoot, submodule.path))
            parts.append({ InstalledPart::Kind::addon, *target, submodule.path });
    }
    return parts;
}

InstalledPart enginePart(const EngineSpec& spec)
{
    return { InstalledPart::Kind::engine, spec.folder(), {} };
}

QList<InstalledPart> partsInUse(const ProjectInfo& cached)
{
    QList<InstalledPart> parts;
    // The add-ons come from the description on disk, whereas the engine below is chosen from the
    // cached one.
    if (const std::optional<QString> project = DiskState::project())
        parts = gameParts(ProjectInspector::inspect(*project));
    try {
        const EngineSpec spec = EngineChoice::spec(cached);
        if (EngineChoice::binary(spec))
            parts.append(enginePart(spec));
    } catch (const SetupError&) {
        // No build can run the game: Play says why.
    }
    return parts;
}

bool anyManifest(const QList<InstalledPart>& parts)
{
    return std::any_of(parts.cbegin(), parts.cend(),
                       [](const InstalledPart& part) { return InstallManifest::exists(part.folder); });
}

Finding bySize(const QList<InstalledPart>& parts)
{
    Finding finding;
    for (const auto& [part, manifest] : listed(parts)) {
        InsideFolder folder(part.folder);
        const qint64 damaged
            = std::count_if(manifest.files().cbegin(), manifest.files().cend(), [&folder](const ManifestEntry& entry) {
                  return folder.fileSize(entry.path) != entry.size;
              });
        count(finding, part, manifest.files().size(), damaged);
    }
    return finding;
}

std::optional<Finding> byContent(const QList<InstalledPart>& parts, Progress& progress)
{
    // All manifests are loaded before the first file is read, so the total is known when progress
    // begins to count.
    const QList<Listed> all = listed(parts);
    qint64 bytes = 0;
    for (const Listed& one : all) {
        for (const ManifestEntry& entry : one.manifest.files())
            bytes += entry.size;
    }
    progress.bytesListed = bytes;
    Finding finding;
    for (const auto& [part, manifest] : all) {
        InsideFolder folder(part.folder);
        qint64 damaged = 0;
        for (const ManifestEntry& entry : manifest.files()) {
            // Remembered so the counter can be set, not added to, afterwards: a 10 MB file found
            // bad after 3 MB moves it from before + 3 to before + 10.
            const qint64 before = progress.bytesChecked;
            const std::optional<bool> intact = holdsListedContent(folder, entry, progress);
            // A stop discards the tallies of parts already finished too; no partial finding is
            // returned.
            if (!intact)
                return std::nullopt;
            damaged += *intact ? 0 : 1;
            // What a damaged file left unread counts as checked, so that the bar reaches its end.
            progress.bytesChecked = before + entry.size;
        }
        count(finding, part, manifest.files().size(), damaged);
    }
    return finding;
}

} // namespace InstallChecker
