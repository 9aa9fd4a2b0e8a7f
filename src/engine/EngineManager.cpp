#include "engine/EngineManager.h"

#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/DownloadTarget.h"
#include "downloads/FileSystem.h"
#include "downloads/StagingFolder.h"
#include "downloads/Tools.h"
#include "engine/ChecksumList.h"
#include "processes/ManagedProcess.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

// A name, not a temporary in the awaited call: g++ 12 destroys such an argument of a co_await expression twice.
const FileDownloader::WholenessCheck isWholeZip = Tools::endsWithEndRecord;

constexpr qint64 hashChunk = 4 * 1024 * 1024;
// The official list is a few kilobytes; one far larger is not it, and is not read into memory.
constexpr qint64 largestChecksumList = 1024 * 1024;

// A link anywhere from the build's folder down would start, and import with, a program from elsewhere.
std::optional<QString> executableFile(const QString& buildFolder, const QString& path)
{
    if (FileSystem::linkOnTheWay(buildFolder, path))
        return std::nullopt;
    const QFileInfo file(path);
    if (file.isFile() && file.isExecutable())
        return path;
    return std::nullopt;
}

std::optional<QString> macBinary(const QString& folder)
{
    // Any "*.app" bundle will do: the C# build names its bundle differently.
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".app")))
            continue;
        if (auto program = executableFile(folder, folder + '/' + name + QStringLiteral("/Contents/MacOS/Godot")))
            return program;
    }
    return std::nullopt;
}

// Where the official Linux archive puts the build's program.
QString linuxProgram(const EngineSpec& spec, const HostPlatform& platform)
{
    const QString arch = platform.archName();
    const QString stem = QStringLiteral("Godot_v") + spec.version;
    if (!spec.mono)
        return spec.folder() + '/' + stem + QStringLiteral("_linux.") + arch;
    // The C# build is a folder holding the program beside its "GodotSharp" assemblies.
    return spec.folder() + '/' + stem + QStringLiteral("_mono_linux_") + arch + '/' + stem
        + QStringLiteral("_mono_linux.") + arch;
}

QString unreadable(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not read \"%1\": %2").arg(path, reason);
}

struct Digest
{
    QString hex;
    QString error;
};

Digest digestOnThisThread(const QString& path)
{
    try {
        return { EngineManager::sha512(path), {} };
    } catch (const PlatformError& failure) {
        return { {}, failure.description };
    }
}

// Runs on a worker thread, so its failure comes back as a value. OpenSSL keeps state for each thread that hashed;
// a pool thread that outlives the launcher's last use of it would hold that state until the process ends.
Digest digestOf(const QString& path)
{
    Digest digest = digestOnThisThread(path);
    OPENSSL_thread_stop();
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

EngineManager::EngineManager(CodeHost codeHost, QObject* parent)
    : QObject(parent)
    , m_codeHost(std::move(codeHost))
{ }

EngineSpec EngineManager::spec(const ProjectInfo& info)
{
    if (info.configVersion < 5)
        throw SetupError(
            QStringLiteral("This game was made with Godot 3 (config_version %1). This app only runs Godot 4 "
                           "games.")
                .arg(info.configVersion));
    if (!info.godotVersion)
        throw SetupError(QStringLiteral("The game's project.godot does not say which Godot version it needs."));
    return EngineSpec(*info.godotVersion + QStringLiteral("-stable"), info.usesCSharp);
}

std::optional<QString> EngineManager::binary(const EngineSpec& spec, const HostPlatform& platform)
{
    if (platform.os == HostPlatform::Os::macOS)
        return macBinary(spec.folder());
    return executableFile(spec.folder(), linuxProgram(spec, platform));
}

QString EngineManager::sha512(const QString& path)
{
    QFile file;
    if (const std::optional<QString> failure = FileSystem::openRegular(file, path, QIODevice::ReadOnly))
        throw PlatformError(unreadable(path, *failure));
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1)
        throw PlatformError(QStringLiteral("The SHA-512 digest is not available."));
    QByteArray chunk(hashChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            throw PlatformError(unreadable(path, file.errorString()));
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), chunk.constData(), static_cast<size_t>(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}

QCoro::Task<QString> EngineManager::install(EngineSpec spec, ProgressCallback progress, StatusCallback status,
                                            LineCallback log)
{
    m_cancelRequested = false;
    const QString zipName = spec.zipName();
    const QUrl archiveAddress = m_codeHost.engineArchive(spec.version, zipName);
    if (!archiveAddress.isValid())
        throw SetupError(QStringLiteral("Internal error: bad engine address."));
    const QString expected = co_await fetchExpectedDigest(spec, zipName, status);

    status(QStringLiteral("Downloading Godot ") + spec.version);
    const DownloadTarget archive(archiveAddress);
    m_downloader.setOnProgress(std::move(progress));
    co_await downloadVerified(archiveAddress, archive.path(), expected, spec, status, log);
    throwIfCancelled();
    co_await unpack(archive.path(), spec, status, log);

    const std::optional<QString> program = binary(spec);
    if (!program)
        throw SetupError(QStringLiteral("The Godot engine was unpacked but its program was not found inside."));
    co_return *program;
}

void EngineManager::setOnRetry(LineCallback onRetry)
{
    m_downloader.setOnRetry(std::move(onRetry));
}

void EngineManager::cancel()
{
    m_cancelRequested = true;
    m_downloader.cancel();
}

QCoro::Task<QString> EngineManager::fetchExpectedDigest(EngineSpec spec, QString zipName, StatusCallback status)
{
    const QUrl address = m_codeHost.checksumList(spec.version);
    if (!address.isValid())
        throw SetupError(QStringLiteral("Internal error: bad engine address."));
    status(QStringLiteral("Fetching the official checksums"));
    const FileDownloader::Fetched list = co_await m_downloader.fetch(address, largestChecksumList);
    if (list.tooLarge)
        throw SetupError(QStringLiteral("The official checksum list is larger than expected, so it was not read."));
    if (list.status != 200)
        throw SetupError(QStringLiteral("Godot %1 was not found on the official download page (status %2).")
                             .arg(spec.version)
                             .arg(list.status));
    const std::optional<QString> digest = ChecksumList::digestFor(list.body, zipName);
    if (!digest)
        throw SetupError(QStringLiteral("The official checksum list has no entry for %1.").arg(zipName));
    co_return *digest;
}

QCoro::Task<> EngineManager::downloadVerified(QUrl address, QString archive, QString expected, EngineSpec spec,
                                              StatusCallback status, LineCallback log)
{
    const FileDownloader::Downloaded downloaded = co_await m_downloader.download(address, archive, isWholeZip);
    throwIfCancelled();
    bool matches = co_await matchesDigest(archive, expected, status);
    // A cancel pressed while the hash was worked out must not wait for a whole new download.
    throwIfCancelled();
    if (!matches && downloaded.resumed) {
        // The bytes kept from an earlier transfer may be what is wrong; the whole file, fetched anew, decides.
        log(QStringLiteral("The resumed download did not match the official checksum; downloading all of it again."));
        status(QStringLiteral("Downloading Godot ") + spec.version);
        co_await m_downloader.download(address, archive, isWholeZip);
        throwIfCancelled();
        matches = co_await matchesDigest(archive, expected, status);
    }
    if (!matches)
        throw SetupError(QStringLiteral("The engine download did not match its official checksum, so it was thrown "
                                        "away. Please try again."));
    log(QStringLiteral("Checksum (SHA-512) matches the official list."));
}

QCoro::Task<bool> EngineManager::matchesDigest(QString archive, QString expected, StatusCallback status)
{
    status(QStringLiteral("Checking the download"));
    // Hashing hundreds of megabytes takes a while: a worker thread does it while the window stays responsive.
    const Digest digest = co_await QtConcurrent::run(digestOf, archive);
    if (!digest.error.isEmpty())
        throw PlatformError(digest.error);
    co_return digest.hex == expected;
}

QCoro::Task<> EngineManager::unpack(QString archive, EngineSpec spec, StatusCallback status, LineCallback log)
{
    status(QStringLiteral("Unpacking the engine"));
    Tools::checkComplete(archive);
    StagingFolder staging(spec.folder());
    co_await Tools::unzip(archive, staging.path());
    staging.commit();
    const HostPlatform platform = HostPlatform::current();
    if (platform.os != HostPlatform::Os::macOS) {
        makeRunnable(linuxProgram(spec, platform));
        co_return;
    }
    log(QStringLiteral("Removing the macOS quarantine flag from the engine: it is a program downloaded from the "
                       "internet, and without this macOS may block it or keep asking about it."));
    const QStringList arguments { QStringLiteral("-dr"), QStringLiteral("com.apple.quarantine"), spec.folder() };
    ManagedProcess quarantine(QStringLiteral("/usr/bin/xattr"), arguments, [](const QString&) {});
    try {
        co_await quarantine.run();
    } catch (const PlatformError&) {
        // Without the tool the engine may still start; the step only spares the user a warning.
    }
}

void EngineManager::throwIfCancelled() const
{
    if (m_cancelRequested)
        throw Cancelled();
}
