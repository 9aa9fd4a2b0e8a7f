/*
 * Lists the files an archive left in a folder, with their sizes and checksums, and keeps that list
 * as text under the manifests' folder. At commit the list is built from the archive's directory
 * and the staged files, and written once the folder is in place; later it is read back by the path
 * of the installed folder. Writer and parser share one strict line format, and a single bad line
 * refuses the whole text, so a caller gets a full list or nothing.
 */
#include "downloads/InstallManifest.h"

#include "base/LauncherFolder.h"
#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "downloads/FileSystem.h"
#include "downloads/InsideFolder.h"
#include "downloads/StagingFolder.h"
#include "downloads/ZipDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {

// Compared whole when a manifest is read, so a text with any other first line is refused.
constexpr QByteArrayView formatLine("Tarvel manifest 1");
// Ten thousand files take half a megabyte; a file far larger is not one of ours.
constexpr qint64 largestManifest = 64 * 1024 * 1024;
constexpr qsizetype crcDigits = 8;

// A manifest is read and written only where nothing on its way inside the manifests' folder is a link.
bool safeToUse(const QString& manifest)
{
    return !manifest.isEmpty() && !FileSystem::linkOnTheWay(LauncherFolder::manifests(), manifest);
}

// Climbs from `folder` up to and including `top`, stopping at the first folder that cannot be
// removed. The slash in the test keeps a sibling such as "manifests2" from passing as a folder
// inside "manifests".
void removeEmptyFoldersUpTo(const QString& top, QString folder)
{
    // rmdir removes only what is empty.
    for (; folder.startsWith(top + u'/') || folder == top; folder = QFileInfo(folder).path()) {
        if (!QDir().rmdir(folder))
            return;
    }
}

bool decimal(QByteArrayView digits)
{
    // Eighteen digits always fit a qint64, whose largest value has nineteen, so the later
    // conversion cannot overflow.
    return !digits.isEmpty() && digits.size() <= 18
        && std::all_of(digits.cbegin(), digits.cend(), [](char digit) { return digit >= '0' && digit <= '9'; });
}

bool hexadecimal(QByteArrayView digits)
{
    return digits.size() == crcDigits && std::all_of(digits.cbegin(), digits.cend(), [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
           });
}

std::optional<ManifestEntry> entryFrom(QByteArrayView line)
{
    const qsizetype afterSize = line.indexOf(' ');
    // In "1234 00ab12cd data/a.txt" the first space is at 4, the checksum fills 5 to 12, the
    // second space is at 13 and the path starts at 14. Only these two spaces are looked at, so the
    // path may contain more.
    if (afterSize < 0 || line.size() < afterSize + crcDigits + 2 || line[afterSize + crcDigits + 1] != ' ')
        return std::nullopt;
    const QByteArrayView size = line.first(afterSize);
    const QByteArrayView crc = line.sliced(afterSize + 1, crcDigits);
    const QString path = QString::fromUtf8(line.sliced(afterSize + crcDigits + 2));
    if (!decimal(size) || !hexadecimal(crc) || !InsideFolder::plainRelative(path) || path.contains(u'\r'))
        return std::nullopt;
    return ManifestEntry { path, size.toLongLong(), crc.toUInt(nullptr, 16) };
}

bool hasLineBreak(const QString& path)
{
    return path.contains(u'\n') || path.contains(u'\r');
}

} // namespace

InstallManifest::InstallManifest(QList<ManifestEntry> files)
    : m_files(std::move(files))
{ }

std::optional<InstallManifest> InstallManifest::ofUnpacked(const QString& archive, const QString& unpacked,
                                                           const QString& top, const Selection& selected)
{
    const std::optional<QList<ZipDirectory::Entry>> entries = ZipDirectory::entries(archive);
    if (!entries)
        return std::nullopt;
    const QString prefix = top.isEmpty() ? QString() : top + u'/';
    // By path, so that of an entry listed twice the last one counts, as it is the one unpacked last.
    QMap<QString, ManifestEntry> files;
    for (const ZipDirectory::Entry& entry : *entries) {
        // The full name is checked before the prefix is cut off, so the rest is plain as well:
        // with the top "app", "app/bin/x" is listed as "bin/x". A name with a line break would
        // split its line in the manifest and is left out.
        if (entry.isFile && entry.name.startsWith(prefix) && InsideFolder::plainRelative(entry.name)
            && !hasLineBreak(entry.name))
            files.insert(entry.name.sliced(prefix.size()),
                         { entry.name.sliced(prefix.size()), entry.size, entry.crc32 });
    }
    InsideFolder folder(unpacked);
    QList<ManifestEntry> kept;
    // A file that is missing, a link or of another size on disk is not listed. The checksum comes
    // from the archive and is not computed here. The map's sorted order lets InsideFolder reuse
    // its open folders.
    for (const ManifestEntry& file : std::as_const(files)) {
        if ((!selected || selected(file.path)) && folder.fileSize(file.path) == file.size)
            kept.append(file);
    }
    return InstallManifest(std::move(kept));
}

void InstallManifest::commit(StagingFolder& staging, const QString& archive, const QString& top,
                             const Selection& selected)
{
    const QString unpacked = top.isEmpty() ? staging.path() : staging.path() + u'/' + top;
    // Taken before staging.commit is called, since it measures the files under `unpacked`. Having
    // no manifest does not stop the installation; it is only logged.
    const std::optional<InstallManifest> manifest = ofUnpacked(archive, unpacked, top, selected);
    // The old manifest goes before its folder and the new one comes after its folder, so a launcher killed in between
    // leaves no manifest: nothing to compare, rather than a list of files the folder does not hold.
    remove(staging.destination());
    staging.commit(top.isEmpty() ? QString() : unpacked);
    if (!manifest)
        qCWarning(lcInstall) << "no manifest for" << staging.destination()
                             << "as the archive's directory is unreadable";
    else if (!manifest->write(staging.destination()))
        qCWarning(lcInstall) << "could not write the manifest of" << staging.destination();
}

std::optional<InstallManifest> InstallManifest::of(const QString& installed)
{
    const QString manifest = LauncherFolder::manifestOf(installed);
    if (!safeToUse(manifest))
        return std::nullopt;
    const std::optional<QByteArray> text = FileSystem::readRegular(manifest, largestManifest);
    return text ? fromText(*text) : std::nullopt;
}

// Looks at the file's type alone, so this can be true for a manifest that `of` refuses for its
// content or size.
bool InstallManifest::exists(const QString& installed)
{
    const QString manifest = LauncherFolder::manifestOf(installed);
    return safeToUse(manifest) && FileSystem::isRegularFile(manifest);
}

bool InstallManifest::write(const QString& installed) const
{
    const QString manifest = LauncherFolder::manifestOf(installed);
    if (manifest.isEmpty())
        return false;
    try {
        FileSystem::createFolder(QFileInfo(manifest).path());
    } catch (const PlatformError&) {
        return false;
    }
    // Checked after createFolder, so that the folders just made or found on the way are covered
    // too.
    return safeToUse(manifest) && FileSystem::writeAtomically(manifest, toText());
}

void InstallManifest::remove(const QString& installed)
{
    const QString manifest = LauncherFolder::manifestOf(installed);
    if (!safeToUse(manifest))
        return;
    FileSystem::removeTree(manifest);
    FileSystem::removeTree(LauncherFolder::manifestsWithin(installed));
    // Comes last, because a folder can go only once the manifests in it are gone.
    removeEmptyFoldersUpTo(LauncherFolder::manifests(), QFileInfo(manifest).path());
}

QByteArray InstallManifest::toText() const
{
    QByteArray text = formatLine.toByteArray() + '\n';
    // The checksum is padded to its fixed width, 0xab12cd becoming "00ab12cd", because entryFrom
    // finds the path by counting digits.
    for (const ManifestEntry& file : m_files)
        text += QByteArray::number(file.size) + ' ' + QByteArray::number(file.crc32, 16).rightJustified(crcDigits, '0')
            + ' ' + file.path.toUtf8() + '\n';
    return text;
}

std::optional<InstallManifest> InstallManifest::fromText(const QByteArray& text)
{
    // The closing line break shows that the last line was not cut short, and guarantees that the
    // search for '\n' below succeeds. The first line alone is a valid manifest without files.
    if (!text.startsWith(formatLine.toByteArray() + '\n') || !text.endsWith('\n'))
        return std::nullopt;
    QList<ManifestEntry> files;
    for (qsizetype at = formatLine.size() + 1; at < text.size();) {
        const qsizetype end = text.indexOf('\n', at);
        std::optional<ManifestEntry> entry = entryFrom(QByteArrayView(text).sliced(at, end - at));
        if (!entry)
            return std::nullopt;
        files.append(std::move(*entry));
        at = end + 1;
    }
    return InstallManifest(std::move(files));
}
