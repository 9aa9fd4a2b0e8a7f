#include "engine/EngineInstaller.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/DownloadTarget.h"
#include "downloads/FileSystem.h"
#include "downloads/InstallManifest.h"
#include "downloads/StagingFolder.h"
#include "downloads/Tools.h"
#include "engine/ChecksumList.h"
#include "engine/EngineChoice.h"
#include "engine/LibCrypto.h"
#include "processes/ManagedProcess.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <memory>

namespace {

constexpr qint64 hashChunk = 4 * 1024 * 1024;
// The official list is a few kilobytes; one far larger is not it, and is not read into memory.
constexpr qint64 largestChecksumList = 1024 * 1024;

QString unreadable(const QString& path, const QString& reason)
{
    return EngineInstaller::tr("Could not read \"%1\": %2").arg(path, reason);
}

struct Digest
{
    QString hex;
    QString error;
};

Digest digestOnThisThread(const QString& path)
{
    try {
        return { EngineInstaller::sha512(path), {} };
    } catch (const PlatformError& failure) {
        return { {}, failure.description };
    }
}

// Runs on a worker thread, so its failure comes back as a value. OpenSSL keeps state for each thread that hashed;
// a pool thread that outlives the launcher's last use of it would hold that state until the process ends.
Digest digestOf(const QString& path)
{
    Digest digest = digestOnThisThread(path);
    LibCrypto::releaseThread();
    return digest;
}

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
    QFile file;
    if (const std::optional<QString> failure = FileSystem::openRegular(file, path, QIODevice::ReadOnly))
        throw PlatformError(unreadable(path, *failure));
    const LibCrypto& crypto = LibCrypto::get();
    const std::unique_ptr<EVP_MD_CTX, decltype(crypto.freeContext)> context(crypto.newContext(), crypto.freeContext);
    if (!context || crypto.digestInit(context.get(), crypto.sha512(), nullptr) != 1)
        throw PlatformError(tr("The SHA-512 digest is not available."));
    QByteArray chunk(hashChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            throw PlatformError(unreadable(path, file.errorString()));
        if (read == 0)
            break;
        crypto.digestUpdate(context.get(), chunk.constData(), static_cast<size_t>(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto.digestFinal(context.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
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
    const FileDownloader::Downloaded downloaded
        = co_await m_downloader.download(address, archive, Tools::endsWithEndRecord, cancel);
    cancel.throwIfCancelled();
    bool matches = co_await matchesDigest(archive, expected, status);
    // A cancel pressed while the hash was worked out must not wait for a whole new download.
    cancel.throwIfCancelled();
    if (!matches && downloaded.resumed) {
        // The bytes kept from an earlier transfer may be what is wrong; the whole file, fetched anew, decides.
        log(tr("The resumed download did not match the official checksum; downloading all of it again."));
        status(tr("Downloading Godot %1").arg(spec.version()));
        co_await m_downloader.download(address, archive, Tools::endsWithEndRecord, cancel);
        cancel.throwIfCancelled();
        matches = co_await matchesDigest(archive, expected, status);
        cancel.throwIfCancelled();
    }
    if (!matches)
        throw SetupError(
            tr("The engine download did not match its official checksum, so it was thrown away. Please try again."));
    log(tr("Checksum (SHA-512) matches the official list."));
}

QCoro::Task<bool> EngineInstaller::matchesDigest(QString archive, QString expected, StatusCallback status)
{
    status(tr("Checking the download"));
    // Hashing hundreds of megabytes takes a while: a worker thread does it while the window stays responsive.
    const Digest digest = co_await QtConcurrent::run(digestOf, archive);
    if (!digest.error.isEmpty())
        throw PlatformError(digest.error);
    qCDebug(lcInstall) << "digest of" << archive << (digest.hex == expected ? "matches" : "does not match")
                       << "the official list";
    co_return digest.hex == expected;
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
