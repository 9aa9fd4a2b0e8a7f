#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class StagingFolder;

// One file an installation unpacked: its path inside the installed folder, and its size and CRC-32 as the archive's
// central directory gives them.
struct ManifestEntry
{
    QString path;
    qint64 size = 0;
    quint32 crc32 = 0;

    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

// What an installed folder (the game, an add-on, an engine build) received from its archive, kept in the launcher
// folder apart from it (LauncherFolder::manifestOf), so that a check can tell a damaged or missing file later. It is
// written after its folder is in place and removed before its folder is replaced, so it never names a file the folder
// does not hold as unpacked.
class InstallManifest
{
public:
    // Whether a file the archive lists goes into the manifest, by its path inside the installed folder.
    using Selection = std::function<bool(const QString& path)>;

    InstallManifest() = default;
    explicit InstallManifest(QList<ManifestEntry> files);

    // In the order of their paths.
    const QList<ManifestEntry>& files() const { return m_files; }

    // The files the archive's directory lists inside its folder `top` (the whole archive when empty) that `unpacked`
    // holds as unpacked: regular files of the listed size, reached without passing a link, at the listed path less
    // `top`; a name with a line break is left out. Nothing when the directory cannot be read.
    static std::optional<InstallManifest> ofUnpacked(const QString& archive, const QString& unpacked,
                                                     const QString& top = {}, const Selection& selected = {});
    // Puts what `staging` holds (its folder `top` inside it, or all of it) at its destination, as
    // StagingFolder::commit does, with the manifest of what it holds in place of the old one. Throws PlatformError
    // as StagingFolder::commit does; a manifest that cannot be written is only traced, since the installation is
    // whole without it.
    static void commit(StagingFolder& staging, const QString& archive, const QString& top = {},
                       const Selection& selected = {});

    // The manifest of the installed folder `installed`; nothing when there is none or it is not one.
    static std::optional<InstallManifest> of(const QString& installed);
    static bool exists(const QString& installed);
    // Writes it in one step as the manifest of `installed`; false when it could not be written.
    bool write(const QString& installed) const;
    // Removes the manifest of `installed` and those of the folders inside it.
    static void remove(const QString& installed);

    // A first line naming the format, then one line for each file: its size in decimal, its CRC-32 in eight
    // hexadecimal digits and its path in UTF-8, separated by single spaces. Reading it takes a fraction of what JSON
    // takes, which the check before every Play feels with thousands of files.
    QByteArray toText() const;
    // All or nothing: every path plain and relative, every size and CRC well-formed.
    static std::optional<InstallManifest> fromText(const QByteArray& text);

private:
    QList<ManifestEntry> m_files;
};
