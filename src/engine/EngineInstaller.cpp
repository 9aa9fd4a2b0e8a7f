#include "engine/EngineInstaller.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/DownloadTarget.h"
#include "downloads/InstallManifest.h"
#include "downloads/StagingFolder.h"
#include "downloads/Tools.h"
#include "engine/ArchiveDigest.h"
#include "engine/ChecksumList.h"
#include "engine/EngineChoice.h"
#include "engine/Sha512.h"
#include "processes/ManagedProcess.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The official list is a few kilobytes; one far larger is not it, and is not read into memory.
constexpr qint64 largestChecksumList = 1024 * 1024;

// Archives lose the execute bit now and then; the program is of no use without it.
void makeRunnable(const QString& program)
{
    const QFileInfo file(program);
    if (file.isFile() && !file.isSymLink() && !(file.permissions() & QFile::ExeOwner))
        QFile::setPermissions(program, file.permissions() | QFile::ExeOwner);
}

} // namespace

EngineInstaller::EngineInstaller(CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_codeHost(std::move(codeHost))
{ }

QString EngineInstaller::sha512(const QString& path)
{
    return Sha512::ofFile(path);
}

QCoro::Task<QString> EngineInstaller::install(EngineSpec spec, ProgressCallback progress, StatusCallback status,
                                              LineCallback log, CancelToken cancel)
{
    cancel.throwIfCancelled();
    const QString zipName = spec.zipName();
    const QUrl archiveAddress = m_codeHost.engineArchive(spec.version(), zipName);
    if (!archiveAddress.isValid())
        throw SetupError(tr("Internal error: bad engine address."));
    const QString expected = co_await fetchExpectedDigest(spec, zipName, status, cancel);
    cancel.throwIfCancelled();

    status(tr("Downloading Godot %1").arg(spec.version()));
    const DownloadTarget archive(archiveAddress);
    m_downloader.setOnProgress(std::move(progress));
    co_await downloadVerified(archiveAddress, archive.path(), expected, spec, status, log, cancel);
    cancel.throwIfCancelled();
    co_await unpack(archive.path(), spec, status, log, cancel);

    const std::optional<QString> program = EngineChoice::binary(spec);
    if (!program)
        throw SetupError(tr("The Godot engine was unpacked but its program was not found inside."));
    co_return *program;
}

void EngineInstaller::setOnRetry(LineCallback onRetry)
{
    m_downloader.setOnRetry(std::move(onRetry));
}

QCoro::Task<QString> EngineInstaller::fetchExpectedDigest(EngineSpec spec, QString zipName, StatusCallback status,
                                                          CancelToken cancel)
{
    const QUrl address = m_codeHost.checksumList(spec.version());
    if (!address.isValid())
        throw SetupError(tr("Internal error: bad engine address."));
    status(tr("Fetching the official checksums"));
    const FileDownloader::Fetched list = co_await m_downloader.fetch(address, largestChecksumList, cancel);
    if (list.tooLarge)
        throw SetupError(tr("The official checksum list is larger than expected, so it was not read."));
    if (list.status != 200)
        throw SetupError(tr("Godot %1 was not found on the official download page (status %2).")
                             .arg(spec.version(), QString::number(list.status)));
    const std::optional<QString> digest = ChecksumList::digestFor(list.body, zipName);
    if (!digest)
        throw SetupError(tr("The official checksum list has no entry for %1.").arg(zipName));
    co_return *digest;
}

QCoro::Task<> EngineInstaller::downloadVerified(QUrl address, QString archive, QString expected, EngineSpec spec,
                                                StatusCallback status, LineCallback log, CancelToken cancel)
{
    Checked checked = co_await downloadChecked(address, archive, expected, status, cancel);
    if (!checked.matches && checked.resumed) {
        // The bytes kept from an earlier transfer may be what is wrong; the whole file, fetched anew, decides.
        log(tr("The resumed download did not match the official checksum; downloading all of it again."));
        status(tr("Downloading Godot %1").arg(spec.version()));
        checked = co_await downloadChecked(address, archive, expected, status, cancel);
    }
    if (!checked.matches)
        throw SetupError(
            tr("The engine download did not match its official checksum, so it was thrown away. Please try again."));
    log(tr("Checksum (SHA-512) matches the official list."));
}

// The digest is worked out while the archive is written, so that little is left to do once its last byte is in.
QCoro::Task<EngineInstaller::Checked> EngineInstaller::downloadChecked(QUrl address, QString archive, QString expected,
                                                                       StatusCallback status, CancelToken cancel)
{
    ArchiveDigest digest;
    const FileDownloader::Downloaded downloaded
        = co_await m_downloader.download(address, archive, Tools::endsWithEndRecord, cancel, &digest);
    cancel.throwIfCancelled();
    status(tr("Checking the download"));
    // A cancel pressed now must not wait for the digest, nor for a whole new download.
    const ArchiveDigest::Result result = co_await digest.finish(cancel);
    // The digest covers what was written; the archive unpacked must be no more than that.
    const bool matches = result.hex == expected && result.bytes == QFileInfo(archive).size();
    qCDebug(lcInstall) << "digest of" << archive << "(" << result.bytes << "bytes)"
                       << (matches ? "matches" : "does not match") << "the official list";
    co_return Checked { downloaded.resumed, matches };
}

QCoro::Task<> EngineInstaller::unpack(QString archive, EngineSpec spec, StatusCallback status, LineCallback log,
                                      CancelToken cancel)
{
    status(tr("Unpacking the engine"));
    Tools::checkComplete(archive);
    StagingFolder staging(spec.folder());
    co_await Tools::unzip(archive, staging.path());
    // Unpacked but not yet in place: no build is left half-installed.
    cancel.throwIfCancelled();
    // The archive's digest was checked, so the sizes and CRCs its directory gives are the build's own.
    InstallManifest::commit(staging, archive);
    const HostPlatform platform = HostPlatform::current();
    if (platform.os != HostPlatform::Os::macOS) {
        makeRunnable(EngineChoice::linuxProgram(spec, platform));
        co_return;
    }
    log(tr("Removing the macOS quarantine flag from the engine: it is a program downloaded from the internet, and "
           "without this macOS may block it or keep asking about it."));
    const QStringList arguments { QStringLiteral("-dr"), QStringLiteral("com.apple.quarantine"), spec.folder() };
    ManagedProcess quarantine(QStringLiteral("/usr/bin/xattr"), arguments, [](const QString&) {});
    try {
        co_await quarantine.run();
    } catch (const PlatformError&) {
        // Without the tool the engine may still start; the step only spares the user a warning.
    }
}
